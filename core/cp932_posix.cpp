/*
 * Each strict conversion keeps one iconv descriptor per thread, so threads share no conversion
 * state, and Convert grows its output until the whole text fits.
 */
#include <errno.h>
#include <iconv.h>

#include "core/cp932.h"
#include "core/unique_resource.h"

namespace {

// One conversion descriptor per direction, opened once: opening costs far more than a short text.
class Iconv {
  public:
    Iconv(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}

    bool Convert(std::string_view in, std::string& out) {
        out.clear();
        if (!m_handle)
            return false;
        // Returns the descriptor to its initial state, since an earlier text that failed may have
        // left it midway.
        iconv(m_handle.get(), nullptr, nullptr, nullptr, nullptr);
        char* input = const_cast<char*>(in.data());
        size_t inputLeft = in.size();
        // A first guess: 100 one-byte katakana get 158 bytes but need 300 in UTF-8, so one
        // doubling to 316 follows.
        out.resize(in.size() * 3 / 2 + 8);
        size_t used = 0;
        for (;;) {
            char* output = out.data() + used;
            size_t outputLeft = out.size() - used;
            const size_t done = iconv(m_handle.get(), inputLeft ? &input : nullptr, &inputLeft, &output, &outputLeft);
            used = out.size() - outputLeft;
            if (done != static_cast<size_t>(-1) && inputLeft == 0)
                break;
            // E2BIG only means the output is full: iconv has advanced input and inputLeft, so the
            // next round resumes at `used`.
            if (done == static_cast<size_t>(-1) && errno != E2BIG)
                return false;
            out.resize(out.size() * 2);
        }
        out.resize(used);
        return true;
    }

  private:
    // iconv_open returns -1 on failure, which Convert's handle test turns into false.
    UniqueResource<ClosedBy<iconv_t, &iconv_close, -1>> m_handle;
};

}  // namespace

bool Cp932ToUtf8Strict(std::string_view cp932, std::string& utf8) {
    thread_local Iconv converter("UTF-8", "CP932");
    return converter.Convert(cp932, utf8);
}

bool Utf8ToCp932Strict(std::string_view utf8, std::string& cp932) {
    thread_local Iconv converter("CP932", "UTF-8");
    return converter.Convert(utf8, cp932);
}
