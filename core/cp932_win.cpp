/*
 * Both directions hand their text to ConvertCodePage with the two code pages swapped, and its
 * result decides whether a text is refused.
 */
#include <windows.h>

#include "core/cp932.h"
#include "core/wide_text.h"

namespace {

constexpr UINT kTableCodePage = 932;

}  // namespace

bool Cp932ToUtf8Strict(std::string_view cp932, std::string& utf8) {
    return ConvertCodePage(kTableCodePage, CP_UTF8, cp932, utf8);
}

bool Utf8ToCp932Strict(std::string_view utf8, std::string& cp932) {
    return ConvertCodePage(CP_UTF8, kTableCodePage, utf8, cp932);
}
