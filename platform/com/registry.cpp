#include "platform/com/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "platform/com/fs.h"
#include "platform/values/text.h"

namespace plat {
namespace {

// The first non-blank line of the file must be this line, and Serialize writes it first.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

// Splits a key path at "\", dropping empty parts, so "\Software\\X\" is "Software\X".
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The `<=` lets the last part after the final "\" be taken too. Example: "A\\B\" gives ["A",
    // "B"].
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Joins the first `count` parts. A count of 0 gives "", the hive root.
std::string JoinPath(const std::vector<std::string>& parts, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i) out += '\\';
        out += parts[i];
    }
    return out;
}

// Sorts keys in tree order: a key, then its whole subtree, then its next sibling.
std::string SortKey(std::string_view path) {
    // Lowercasing makes every lookup ignore case. '\x01' sorts below every printable character, so
    // "a", "a\b" and "a-b" become "a", "a\x01b" and "a-b" and sort in that order, keeping a subkey
    // before the next sibling.
    std::string key = ToLower(path);
    std::replace(key.begin(), key.end(), '\\', '\x01');
    return key;
}

// `path` keeps the case of the first write. Value names are matched without regard to case, and
// values keep the order in which they were added, which Serialize follows.
struct Key {
    std::string path;  // as first written
    std::vector<std::pair<std::string, std::string>> values;

    std::pair<std::string, std::string>* Find(std::string_view name) {
        for (auto& v : values) {
            if (EqualsNoCase(v.first, name)) return &v;
        }
        return nullptr;
    }
};

// One hive: keys by their tree-order sort key.
using HiveKeys = std::map<std::string, Key>;

struct Data {
    std::map<Hive, HiveKeys> hives;

    // operator[] adds an empty hive on first access, so lookups need no check for an absent hive.
    HiveKeys& Of(Hive h) { return hives[h]; }

    Key* Find(Hive h, std::string_view path) {
        auto& keys = Of(h);
        auto parts = SplitPath(path);
        auto it = keys.find(SortKey(JoinPath(parts, parts.size())));
        return it == keys.end() ? nullptr : &it->second;
    }

    // Creates the key and its ancestors; an existing ancestor keeps its case.
    Key& Create(Hive h, std::string_view path) {
        auto parts = SplitPath(path);
        auto& keys = Of(h);
        std::string stored;
        Key* key = nullptr;
        // Step i handles the key made of the first i parts. Step 0 is the hive root, which is only
        // stored when the path itself is empty.
        for (size_t i = 0; i <= parts.size(); ++i) {
            if (i == 0 && !parts.empty()) continue;  // the hive root is implicit unless it is the target
            std::string sortKey = SortKey(JoinPath(parts, i));
            auto it = keys.find(sortKey);
            if (it == keys.end()) {
                // A new key's path is built from its parent's stored path, so an ancestor's case
                // carries over. Example: with "Software" stored, Create(h, "SOFTWARE\X") stores
                // "Software\X".
                std::string name = i == 0 ? "" : (stored.empty() ? parts[i - 1] : stored + '\\' + parts[i - 1]);
                it = keys.emplace(sortKey, Key{name, {}}).first;
            }
            stored = it->second.path;
            key = &it->second;
        }
        return *key;
    }
};

// The order of this table fixes the order in which Serialize writes the hives.
const std::pair<Hive, std::string_view> kHives[] = {
    {Hive::LocalMachine, "HKEY_LOCAL_MACHINE"},
    {Hive::ClassesRoot, "HKEY_CLASSES_ROOT"},
    {Hive::CurrentUser, "HKEY_CURRENT_USER"},
};

bool HiveByName(std::string_view name, Hive& out) {
    for (const auto& [hive, text] : kHives) {
        if (EqualsNoCase(name, text)) {
            out = hive;
            return true;
        }
    }
    return false;
}

// Escapes exactly the four characters that ParseQuoted turns back, so a written text is read back
// unchanged.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        // A line break would end the entry; keep it as an escape instead.
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    out += '"';
    return out;
}

// A key with an empty path is the hive root and is written as "[HKEY_CLASSES_ROOT]", for example.
// The unnamed value is written as "@".
std::string Serialize(const Data& data) {
    std::string out(kHeader);
    out += "\n\n";
    for (const auto& [hive, hiveName] : kHives) {
        auto it = data.hives.find(hive);
        if (it == data.hives.end()) continue;
        for (const auto& [sortKey, key] : it->second) {
            out += '[';
            out += hiveName;
            if (!key.path.empty()) out += '\\' + key.path;
            out += "]\n";
            for (const auto& [name, value] : key.values) {
                out += name.empty() ? "@" : Quote(name);
                out += '=';
                out += Quote(value);
                out += '\n';
            }
            out += '\n';
        }
    }
    return out;
}

class Parser {
public:
    // `file` is kept by reference and named in Fail's messages, so it must outlive the parser.
    // Load passes its own path, which lives until Parse returns.
    Parser(const std::string& file, std::string_view text) : file_(file), text_(text) {}

    Data Parse() {
        Data data;
        Key* current = nullptr;
        bool sawHeader = false;
        size_t pos = 0;
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
        while (pos < text_.size()) {
            size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view line = text_.substr(pos, end - pos);
            pos = end + 1;
            // Every line is counted, blank and comment lines too, so Fail names the line as it
            // stands in the file.
            ++line_;
            // Blanks around an entry and CR LF line ends (hand-edited files) are harmless.
            size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string_view::npos) continue;
            line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
            if (!sawHeader) {
                // The header is compared after the blanks are trimmed, and it must come before
                // every other non-blank line.
                if (line != kHeader) Fail("the first line is not \"" + std::string(kHeader) + "\"");
                sawHeader = true;
                continue;
            }
            // Lines beginning with ';' are comments.
            if (line.front() == ';') continue;
            if (line.front() == '[') {
                current = &ParseKey(data, line);
                continue;
            }
            if (!current) Fail("a value comes before any key");
            ParseValue(*current, line);
        }
        return data;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw RegistryError("The registry file \"" + file_ + "\" is damaged at line " + std::to_string(line_) +
                            ": " + why);
    }

    Key& ParseKey(Data& data, std::string_view line) {
        // "[]" is refused by the size check, since it holds no hive name.
        if (line.back() != ']' || line.size() < 3) Fail("a key line does not end with \"]\"");
        std::string_view path = line.substr(1, line.size() - 2);
        // A leading "-" marks a deletion in the .reg layout, which this reader refuses.
        if (!path.empty() && path.front() == '-') Fail("key deletion entries are not supported");
        size_t sep = path.find('\\');
        Hive hive;
        // With no "\", the whole bracketed text is taken as the hive name.
        if (!HiveByName(path.substr(0, sep), hive)) Fail("unknown hive \"" + std::string(path.substr(0, sep)) + "\"");
        std::string_view rest = sep == std::string_view::npos ? std::string_view() : path.substr(sep + 1);
        // A doubled or trailing "\" would give an empty name, which SplitPath would silently drop,
        // so it is refused here.
        if (rest.find("\\\\") != std::string_view::npos || (!rest.empty() && rest.back() == '\\'))
            Fail("a key name is empty");
        // A key line repeated for the same key returns the same Key, so the values under both
        // lines gather in it.
        return data.Create(hive, rest);
    }

    // Reads a quoted text starting at `pos`; leaves `pos` after the closing quote.
    std::string ParseQuoted(std::string_view line, size_t& pos) const {
        if (pos >= line.size() || line[pos] != '"') Fail("a quoted text is expected");
        std::string out;
        for (++pos; pos < line.size(); ++pos) {
            char c = line[pos];
            if (c == '"') {
                ++pos;
                return out;
            }
            if (c == '\\') {
                // A "\" at the very end of the line leaves the loop, and the text is then reported
                // as not closed.
                if (++pos >= line.size()) break;
                switch (line[pos]) {
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                default: Fail("unknown escape \"\\" + std::string(1, line[pos]) + "\"");
                }
                continue;
            }
            out += c;
        }
        Fail("a quoted text is not closed");
    }

    void ParseValue(Key& key, std::string_view line) {
        size_t pos = 0;
        std::string name;
        // "@" stands for the unnamed value. A quoted name must not be empty, or it would clash
        // with "@".
        if (line[0] == '@') {
            pos = 1;
        } else {
            name = ParseQuoted(line, pos);
            if (name.empty()) Fail("a value name is empty");
        }
        if (pos >= line.size() || line[pos] != '=') Fail("\"=\" is expected after the value name");
        ++pos;
        if (pos >= line.size() || line[pos] != '"') Fail("only text values are supported");
        std::string value = ParseQuoted(line, pos);
        // Only blanks may follow the value.
        if (line.substr(pos).find_first_not_of(" \t") != std::string_view::npos)
            Fail("unexpected text after the value");
        // A name that appears again under the same key replaces the earlier value.
        if (auto* existing = key.Find(name)) {
            existing->second = std::move(value);
        } else {
            key.values.emplace_back(std::move(name), std::move(value));
        }
    }

    const std::string& file_;
    std::string_view text_;
    int line_ = 0;
};

// flock on "<file>.lock" beside the registry file, released on destruction.
class FileLock {
public:
    FileLock(const std::string& registryFile, bool exclusive) {
        std::string lockPath = registryFile + ".lock";
        std::string why;
        // The first attempt creates the lock file if needed. Only its reason is kept, because the
        // second, read-only attempt passes no `why`.
        fd_ = fs::OpenLockFile(lockPath, O_RDWR | O_CREAT, 0644, &why);
        // The first reason is the one to tell: in a read-only folder it is that, not the missing file.
        if (fd_ < 0) fd_ = fs::OpenLockFile(lockPath, O_RDONLY, 0);
        if (fd_ < 0) {
            // Readers may go without: the file is only ever replaced by rename, never rewritten in place.
            if (!exclusive) return;
            // Something else at the lock's name is told as such; a folder or disk that
            // refuses the new lock file refuses the registry file alike.
            if (why == "it is a link" || why == "it is not a regular file")
                throw RegistryError("The registry lock file \"" + lockPath + "\" cannot be opened: " + why);
            throw RegistryError("The registry file \"" + registryFile + "\" cannot be written: " + why);
        }
        int rc;
        // The wait is retried when a signal interrupts it.
        do {
            rc = ::flock(fd_, exclusive ? LOCK_EX : LOCK_SH);
        } while (rc != 0 && errno == EINTR);
        // When a shared lock cannot be taken, the reader goes on unlocked, just as it does when
        // there is no lock file.
        if (rc != 0 && exclusive) {
            int err = errno;
            ::close(fd_);
            fd_ = -1;
            throw RegistryError("The registry file \"" + registryFile + "\" cannot be locked: " + std::strerror(err));
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

// Names the kind of file for NotRegular's message. stat follows links, so a link to a folder is
// reported as "a folder".
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of another kind";
}

[[noreturn]] void NotRegular(const std::string& path, mode_t mode) {
    throw RegistryError("The registry file \"" + path + "\" is not a regular file (" + KindOf(mode) + ")");
}

// Reads and parses the file; a missing file is an empty registry. Anything
// but a regular file (or a link to one) is refused before it is opened: a FIFO
// would wait for a writer, a device might wait or act on the open.
Data Load(const std::string& path) {
    std::string text;
    struct stat st {};
    // A missing file fails stat and is left for open to report as ENOENT. A link to a regular file
    // passes.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) NotRegular(path, st.st_mode);
    // O_NONBLOCK keeps open from waiting if a FIFO was put at the path after the stat. O_NOCTTY
    // keeps a terminal from becoming the process's controlling terminal.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means a part of the path is a plain file, so, like ENOENT, it counts as a
        // missing registry.
        if (errno == ENOENT || errno == ENOTDIR) return Data{};
        throw RegistryError("The registry file \"" + path + "\" cannot be read: " + std::strerror(errno));
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // put there since the look
        ::close(fd);
        NotRegular(path, st.st_mode);
    }
    // The file is read in 64 KiB chunks until read returns 0, with interrupted reads retried.
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            throw RegistryError("The registry file \"" + path + "\" cannot be read: " + std::strerror(err));
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return Parser(path, text).Parse();
}

void RequirePath(const std::string& path) {
    if (path.empty())
        throw RegistryError("No registry file is set: neither $ORVIK_REGISTRY_FILE nor a home folder is known");
}

Data ReadLocked(const std::string& path) {
    RequirePath(path);
    // A missing folder means there is no file. An empty registry is returned without creating the
    // folder or the lock file, and a bare file name is checked against ".".
    if (!fs::FolderExists(fs::FolderOf(path).empty() ? "." : fs::FolderOf(path))) return Data{};
    FileLock lock(path, false);
    return Load(path);
}

// Read-modify-write under the exclusive lock; `change` returns false when it changed nothing.
void Modify(const std::string& path, const std::function<bool(Data&)>& change) {
    RequirePath(path);
    std::string folder = fs::FolderOf(path);
    // The folder is created first so that the lock file can be created beside the registry file.
    if (!folder.empty() && !fs::CreateFolder(folder))
        throw RegistryError("The folder of the registry file \"" + path + "\" cannot be created: " +
                            std::strerror(errno));
    FileLock lock(path, true);
    Data data = Load(path);
    // Nothing is written when the change reports no difference.
    if (!change(data)) return;
    if (!fs::WriteFileAtomic(path, Serialize(data)))
        throw RegistryError("The registry file \"" + path + "\" cannot be written: " + std::strerror(errno));
}

// A line break in a key name would split its "[...]" line and damage the file.
void CheckKeyPath(std::string_view keyPath) {
    // Only key paths are checked here. Names and values can hold line breaks, because Quote
    // escapes them.
    if (keyPath.find_first_of("\r\n") != std::string_view::npos)
        throw RegistryError("A registry key name cannot hold a line break: \"" + std::string(keyPath) + "\"");
}

std::unique_ptr<Registry>& InstancePtr() {
    static std::unique_ptr<Registry> instance;
    return instance;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string HiveName(Hive hive) {
    for (const auto& [h, text] : kHives) {
        if (h == hive) return std::string(text);
    }
    return {};
}

Registry& Registry::Instance() {
    auto& instance = InstancePtr();
    // On first use the instance is built with DefaultFilePath.
    if (!instance) instance = std::make_unique<Registry>(DefaultFilePath());
    return *instance;
}

void Registry::UseFile(const std::string& path) {
    auto& instance = InstancePtr();
    if (instance) {
        instance->path_ = path;  // references handed out stay valid
    } else {
        instance = std::make_unique<Registry>(path);
    }
}

// $ORVIK_REGISTRY_FILE wins. Otherwise, with a config folder C, the path is
// "C/orvik/registry.reg". When neither is known the result is empty, which RequirePath then
// reports on the first access.
std::string Registry::DefaultFilePath() {
    std::string file = Env("ORVIK_REGISTRY_FILE");
    if (!file.empty()) return file;
    const std::string config = fs::XdgBaseFolder("XDG_CONFIG_HOME", ".config");
    if (config.empty()) return {};
    return fs::Join(fs::Join(config, "orvik"), "registry.reg");
}

Registry::Registry(std::string filePath) : path_(std::move(filePath)) {}

// A missing key, a missing value and an empty value all give "".
std::string Registry::ReadValue(Hive hive, std::string_view keyPath, std::string_view name) const {
    Data data = ReadLocked(path_);
    Key* key = data.Find(hive, keyPath);
    if (!key) return {};
    auto* value = key->Find(name);
    return value ? value->second : std::string();
}

bool Registry::KeyExists(Hive hive, std::string_view keyPath) const {
    // An empty path is the hive root, which always exists, so the file is not read for it.
    if (SplitPath(keyPath).empty()) return true;
    Data data = ReadLocked(path_);
    return data.Find(hive, keyPath) != nullptr;
}

bool Registry::ValueExists(Hive hive, std::string_view keyPath, std::string_view name) const {
    Data data = ReadLocked(path_);
    Key* key = data.Find(hive, keyPath);
    return key && key->Find(name);
}

std::vector<std::string> Registry::SubKeys(Hive hive, std::string_view keyPath) const {
    Data data = ReadLocked(path_);
    auto parts = SplitPath(keyPath);
    // A child is an entry whose sort key starts with the parent's sort key plus the separator and
    // has no further separator. Example: under "A", "a\x01b" counts and "a\x01b\x01c" does not.
    // For the root the prefix is empty, so the top-level keys count and the root itself is skipped
    // by its empty path.
    std::string prefix = parts.empty() ? std::string() : SortKey(JoinPath(parts, parts.size())) + '\x01';
    std::vector<std::string> out;
    for (const auto& [sortKey, key] : data.Of(hive)) {
        if (key.path.empty() || sortKey.compare(0, prefix.size(), prefix) != 0) continue;
        std::string_view rest = std::string_view(sortKey).substr(prefix.size());
        if (rest.empty() || rest.find('\x01') != std::string_view::npos) continue;
        // The last part is returned in its stored case.
        size_t cut = key.path.rfind('\\');
        out.push_back(cut == std::string::npos ? key.path : key.path.substr(cut + 1));
    }
    return out;
}

std::vector<std::string> Registry::ValueNames(Hive hive, std::string_view keyPath) const {
    Data data = ReadLocked(path_);
    std::vector<std::string> out;
    if (Key* key = data.Find(hive, keyPath)) {
        for (const auto& v : key->values) out.push_back(v.first);
    }
    return out;
}

void Registry::CreateKey(Hive hive, std::string_view keyPath) {
    CheckKeyPath(keyPath);
    Modify(path_, [&](Data& data) {
        // An existing key returns false, so the file is not rewritten.
        if (data.Find(hive, keyPath)) return false;
        data.Create(hive, keyPath);
        return true;
    });
}

void Registry::WriteValue(Hive hive, std::string_view keyPath, std::string_view name, std::string_view value) {
    CheckKeyPath(keyPath);
    Modify(path_, [&](Data& data) {
        // Creates the key and any missing ancestors. Writing the same value again returns false
        // and leaves the file as it is.
        Key& key = data.Create(hive, keyPath);
        if (auto* existing = key.Find(name)) {
            if (existing->second == value) return false;
            existing->second = std::string(value);
        } else {
            key.values.emplace_back(std::string(name), std::string(value));
        }
        return true;
    });
}

void Registry::DeleteValue(Hive hive, std::string_view keyPath, std::string_view name) {
    Modify(path_, [&](Data& data) {
        Key* key = data.Find(hive, keyPath);
        if (!key) return false;
        // Only the first match is removed. Parse and WriteValue both merge repeated names, so a
        // key holds each name once.
        auto it = std::find_if(key->values.begin(), key->values.end(),
                               [&](const auto& v) { return EqualsNoCase(v.first, name); });
        if (it == key->values.end()) return false;
        key->values.erase(it);
        return true;
    });
}

void Registry::DeleteKey(Hive hive, std::string_view keyPath) {
    auto parts = SplitPath(keyPath);
    // An empty path would be the hive root, so it is refused before the file is touched.
    if (parts.empty()) throw RegistryError("A hive cannot be deleted as a key");
    Modify(path_, [&](Data& data) {
        auto& keys = data.Of(hive);
        std::string self = SortKey(JoinPath(parts, parts.size()));
        std::string prefix = self + '\x01';
        bool changed = false;
        for (auto it = keys.begin(); it != keys.end();) {
            // The separator in `prefix` limits the match to the key and its descendants. Example:
            // deleting "A" removes "a" and "a\x01b" but keeps "ab".
            if (it->first == self || it->first.compare(0, prefix.size(), prefix) == 0) {
                it = keys.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        return changed;
    });
}

}  // namespace plat
