#include "core/safe_save.h"

#include <memory>
#include <random>
#include <utility>

#include "core/code_page.h"
#include "core/file_access_platform.h"
#include "core/staged_files.h"

namespace {

constexpr size_t kStreamBuffer = 1 << 16;
// Random names that are taken are passed over; this many in a row means something else is wrong.
constexpr int kTemporaryNames = 32;

#ifdef _WIN32
bool IsSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}
#else
bool IsSeparator(char c) {
    return c == '/';
}
#endif

// The length of the folder part, its last separator included.
size_t FolderLength(const std::string& path) {
    size_t length = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i]))
            length = i + 1;
#ifdef _WIN32
        else if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size())
            ++i;
#endif
    }
    return length;
}

// Unpredictable, so that a file left by a killed save, or made by someone else, is never the name the
// next save wants. One engine per thread: the sites run saves from several threads at once.
std::string RandomHex() {
    static thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        return std::mt19937_64((static_cast<uint64_t>(device()) << 32) ^ device());
    }();
    constexpr char kDigits[] = "0123456789abcdef";
    uint64_t value = engine();
    std::string hex(12, '0');
    for (char& digit : hex) {
        digit = kDigits[value & 0xF];
        value >>= 4;
    }
    return hex;
}

// "plan.csv.1f3a9c0b2e4d.tmp" beside the target; where that name is too long for the file system,
// "kolvane-1f3a9c0b2e4d.tmp" in the same folder.
std::string TemporaryName(const std::string& target, bool shortName) {
    if (shortName)
        return target.substr(0, FolderLength(target)) + "kolvane-" + RandomHex() + ".tmp";
    return target + "." + RandomHex() + ".tmp";
}

StdioFile CreateTemporaryBeside(const std::string& target, std::string& temporary, int& error) {
    for (int attempt = 0; attempt < kTemporaryNames; ++attempt) {
        for (const bool shortName : {false, true}) {
            temporary = TemporaryName(target, shortName);
            StdioFile file(staged_files::CreateRecorded(temporary.c_str()));
            if (file)
                return file;
            error = FileCalls().lastError();
            if (!platform_files::NameTooLong(error))
                break;
        }
        if (!platform_files::NameTaken(error))
            break;
    }
    temporary.clear();
    return {};
}

}  // namespace

StagedSave::StagedSave(std::string path, WriteContent write) : m_path(std::move(path)), m_write(std::move(write)) {}

StagedSave::~StagedSave() {
    if (!m_temporary.empty())
        staged_files::RemoveRecorded(m_temporary);
}

// The error code is taken before the clean-up, whose calls would overwrite it.
SaveError StagedSave::Failed(SaveStep step) {
    const SaveError error{step, FileCalls().lastError()};
    if (!m_temporary.empty())
        staged_files::RemoveRecorded(m_temporary);
    m_temporary.clear();
    return error;
}

// Every write, the flush to the disk and the close are checked: a full disk or a lost network share
// must not look like a saved file.
SaveError StagedSave::Stage() {
    if (!FileCalls().inspectTarget(m_path.c_str(), m_target))
        return Failed(SaveStep::kExamine);
    if (m_target.readOnly)
        return SaveError{SaveStep::kReadOnly, 0};
    if (m_target.kind == TargetKind::kDevice)
        return {};
    int error = 0;
    // The stream's own buffer: given none, the C library would size one from another query of the
    // file, and a plan of a few pages would still leave in more than one write. It outlives the stream.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kStreamBuffer);
    StdioFile file = CreateTemporaryBeside(m_target.path, m_temporary, error);
    if (!file)
        return SaveError{SaveStep::kCreate, error};
    // Closed before the new file is removed: Windows removes no open file.
    if (m_target.kind == TargetKind::kFile && !FileCalls().protectLike(file.get(), m_target.path.c_str())) {
        const int protectError = FileCalls().lastError();
        file.reset();
        SaveError failed = Failed(SaveStep::kCreate);
        failed.code = protectError;
        return failed;
    }
    std::setvbuf(file.get(), buffer.get(), _IOFBF, kStreamBuffer);
    const bool written = m_write(file.get()) && FileCalls().commitStream(file.get());
    const int writeError = FileCalls().lastError();
    const bool closed = FileCalls().closeStream(file.release());
    if (written && closed)
        return {};
    SaveError failed = Failed(SaveStep::kWrite);
    if (!written)
        failed.code = writeError;
    return failed;
}

SaveError StagedSave::Commit() {
    if (m_target.kind == TargetKind::kDevice)
        return WriteStraight();
    if (!staged_files::ReplaceRecorded(m_temporary, m_target.path.c_str()))
        return Failed(SaveStep::kReplace);
    m_temporary.clear();
    return {};
}

// A device has no folder to hold a new file and nothing to keep; a pipe's reader waits for the data.
SaveError StagedSave::WriteStraight() {
    StdioFile file(FileCalls().openStream(m_target.path.c_str(), "wb"));
    if (!file)
        return Failed(SaveStep::kCreate);
    const bool written = m_write(file.get()) && FileCalls().flushStream(file.get());
    const int writeError = FileCalls().lastError();
    const bool closed = FileCalls().closeStream(file.release());
    if (written && closed)
        return {};
    return SaveError{SaveStep::kWrite, written ? FileCalls().lastError() : writeError};
}

SaveError SaveFile(const char* path, const WriteContent& write) {
    StagedSave save(path, write);
    if (const SaveError error = save.Stage())
        return error;
    return save.Commit();
}
