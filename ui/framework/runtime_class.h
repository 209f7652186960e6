#pragma once

// Dynamic class information: a class's name and its base's information.
struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
};
