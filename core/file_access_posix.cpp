#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/file_access_platform.h"
#include "core/file_identity.h"
#include "core/unique_resource.h"

namespace {

using UniqueDescriptor = UniqueResource<ClosedBy<int, &close, -1>>;

// Linux gives up after 40 links too.
constexpr int kMaxLinks = 40;

// The folder part of a path, with its final slash: "" for a bare name.
std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a chain of symbolic links ends; the last one may lead nowhere yet. False with ELOOP for a
// cycle.
bool FollowLinks(std::string& path) {
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0)
            return false;
        target.resize(static_cast<size_t>(length));
        if (target.front() == '/') {
            path = target;
        } else {
            path = FolderPart(path);
            path += target;
        }
    }
    errno = ELOOP;
    return false;
}

std::optional<FileIdentity> IdentityOf(const struct stat& info, std::string name) {
    const bool device = !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
    return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), std::move(name),
                        device};
}

}  // namespace

namespace platform_files {

bool PathExists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

// Folders are refused, as the Windows open refuses them. A pipe is not opened here: its writer would
// lose what it wrote before the second open. There is no counterpart of opening without sharing.
bool QueryFileSize(const char* path, uint64_t& size) {
    struct stat info;
    if (stat(path, &info) != 0)
        return false;
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return false;
    }
    size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : kUnknownSize;
    return true;
}

// "x" is O_EXCL and "e" O_CLOEXEC: one open, where fdopen would ask the descriptor's flags again.
std::FILE* CreateNewStream(const char* path) {
    return std::fopen(path, "wbxe");
}

bool CommitStream(std::FILE* stream) {
    return std::fflush(stream) == 0 && fsync(fileno(stream)) == 0;
}

// rename would put the file in place of a device, a pipe or a link itself; only a regular file, or
// none, is replaced.
bool MoveOver(const char* from, const char* to) {
    struct stat info;
    if (lstat(to, &info) == 0 && !S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    return std::rename(from, to) == 0;
}

// The system follows the links itself, /proc's (/dev/stdout) too, whose targets are no paths; a chain
// is followed here only when it leads to nothing yet, so that the file is made where the last link
// points. root may write any file, but a file without any write permission was meant to stay as it is.
bool InspectTarget(const char* path, SaveTarget& target) {
    target = SaveTarget{};
    target.path = path;
    // The path itself first: mostly it is no link, and that one answer says all.
    struct stat info;
    if (lstat(path, &info) != 0)
        return errno == ENOENT && FollowLinks(target.path);
    const bool link = S_ISLNK(info.st_mode);
    if (link && stat(path, &info) != 0)
        return errno == ENOENT && FollowLinks(target.path);
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        target.kind = TargetKind::kDevice;
        return true;
    }
    // The file itself, so that the new file is made in its folder and a link to it stays. A path that
    // is no link names the file already, whatever links its folders go through.
    if (link) {
        const UniqueResource<ClosedBy<char*, &free>> real(realpath(path, nullptr));
        if (!real)
            return false;
        target.path = real.get();
    }
    target.kind = TargetKind::kFile;
    target.readOnly = (info.st_mode & 0222) == 0 || access(target.path.c_str(), W_OK) != 0;
    return true;
}

// Owner first: changing it clears the set-user-id bits that the mode then restores. Only the owner's
// change may fail (it needs privileges); the group is then kept where the user belongs to it.
// A new file mostly has them already (the user's own file, the usual mode), and is then left alone.
bool ProtectLike(std::FILE* stream, const char* like) {
    struct stat info;
    struct stat made;
    const int descriptor = fileno(stream);
    if (stat(like, &info) != 0 || fstat(descriptor, &made) != 0)
        return false;
    const bool sameOwner = made.st_uid == info.st_uid && made.st_gid == info.st_gid;
    if (!sameOwner && fchown(descriptor, info.st_uid, info.st_gid) != 0)
        static_cast<void>(fchown(descriptor, static_cast<uid_t>(-1), info.st_gid));
    if (sameOwner && (made.st_mode & 07777) == (info.st_mode & 07777))
        return true;
    return fchmod(descriptor, info.st_mode & 07777) == 0;
}

int LastError() {
    return errno;
}

bool NameTaken(int error) {
    return error == EEXIST;
}

bool NameTooLong(int error) {
    return error == ENAMETOOLONG;
}

}  // namespace platform_files

bool NotFoundError(int code) {
    return code == ENOENT;
}

std::optional<FileIdentity> IdentifyFile(const char* path) {
    struct stat info;
    if (stat(path, &info) == 0)
        return IdentityOf(info, "");
    std::string file = path;
    if (errno != ENOENT || !FollowLinks(file))
        return std::nullopt;
    const std::string folder = FolderPart(file);
    if (stat(folder.empty() ? "." : folder.c_str(), &info) != 0)
        return std::nullopt;
    return IdentityOf(info, file.substr(folder.size()));
}

std::optional<FileIdentity> IdentifyStream(std::FILE* stream) {
    struct stat info;
    if (fstat(fileno(stream), &info) != 0)
        return std::nullopt;
    return IdentityOf(info, "");
}
