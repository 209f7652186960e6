#include "cli/terminal.h"

#include "cli/text_encoding.h"
#include "core/file_access.h"

std::string TerminalMessage(std::string_view japanese, std::string_view subject, std::string_view english) {
    std::string message = Cp932ToUtf8(japanese);
    message += subject;
    message += " (";
    message += english;
    message += ')';
    return message;
}

std::string TerminalMessage(const plan_texts::Bilingual& text, std::string_view subject) {
    return TerminalMessage(text.japanese, subject, text.english);
}

// Through the file calls that the tables' writes take too, so that a test can make either fail.
bool WriteBytes(std::FILE* stream, std::string_view bytes) {
    return FileCalls().writeStream(bytes.data(), bytes.size(), stream) == bytes.size() &&
           FileCalls().flushStream(stream);
}
