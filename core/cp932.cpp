/*
 * Converts there and back and compares; on a mismatch cp932 already holds the converted text.
 */
#include "core/cp932.h"

bool Utf8ToCp932Exact(std::string_view utf8, std::string& cp932) {
    std::string back;
    return Utf8ToCp932Strict(utf8, cp932) && Cp932ToUtf8Strict(cp932, back) && back == utf8;
}
