// Scanning a maker's tree (see product_tree.h).
#include "maker/archive/product_tree.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "maker/archive/name_rules.h"
#include "maker/text/code_page_936.h"
#include "maker/text/text_path.h"
#include "port/calendar.h"
#include "port/port.h"

namespace maker {
namespace {

namespace fs = std::filesystem;

// The scan refuses a larger file by its listed size, so the maker hears of it before any content
// is read.
inline constexpr std::uintmax_t kFileLimit = port::kMaxPosition;
inline constexpr std::size_t kReadPiece = std::size_t{256} << 10;

// Counts the time in ticks of 100 nanoseconds (10,000,000 a second) since 1970, then adds the file
// time of 1970 to move to FileTime's own epoch. A time at or before that epoch gives 0.
port::FileTime fileTimeOf(fs::file_time_type time) {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
  const auto since1970 = std::chrono::duration_cast<Ticks>(
      std::chrono::file_clock::to_sys(time).time_since_epoch());
  const std::int64_t fileTime = since1970.count() + port::calendar::kUnixEpochFileTime;
  return fileTime > 0 ? static_cast<port::FileTime>(fileTime) : 0;
}

// The file's bytes when the builder asks for them, read once in pieces; the
// file may have gone or changed since the scan, and one whose size is not
// the scan's any more is refused. The C library's errno gives the system's
// reason.
ContentSource fileContent(const fs::path& path, std::uintmax_t scannedSize) {
  // Path and size are captured by value: the source runs when the builder asks for the content,
  // after the scan's directory entries are gone.
  return [path, scannedSize](const ContentSink& sink, std::string* error) {
    // Cleared so that a reason left by an earlier call is not blamed on this file; when it is
    // still 0 after a failure, the message goes without a reason.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::string piece(kReadPiece, '\0');
    std::uintmax_t total = 0;
    // The last read usually comes up short, which sets both eof and fail, but gcount still tells
    // what arrived, so those bytes reach the sink before the loop ends. A file of 600 KiB gives
    // pieces of 256, 256 and 88 KiB.
    while (in) {
      in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
      const auto got = static_cast<std::size_t>(in.gcount());
      total += got;
      if (got != 0 && !sink(piece.data(), got)) return false;
    }
    // Only reaching the end of the file counts as success. A file that would not open never enters
    // the loop and has no eof set, so it ends up here just like a read that broke off midway.
    if (!in.eof()) {
      const int reason = errno;
      *error = "cannot read " + utf8Of(path);
      if (reason != 0) *error += ": " + std::generic_category().message(reason);
      return false;
    }
    // The sink has had all the bytes by now; returning false is what makes the entry fail.
    if (total != scannedSize) {
      *error = utf8Of(path) + " changed while it was packed: it had " +
               std::to_string(scannedSize) + " bytes, " + std::to_string(total) + " were read";
      return false;
    }
    return true;
  };
}

// Walks one tree depth first for scanProductTree. A problem does not end the walk: it is noted,
// the entry is left out of the items, and the scan goes on, so one run can report many problems.
class TreeScan {
 public:
  TreeScan(std::vector<ArchiveItem>* items, std::vector<std::string>* problems,
           const std::string& program)
      : items_(items), problems_(problems), program_(caseFoldedName(program)) {}

  // Adds the contents of `directory`, whose archive name is `prefix` (code
  // page 936, ending in '/', or empty for the root) and whose path below the
  // root is `shown` (UTF-8, for messages).
  void directory(const fs::path& path, const std::string& prefix, const std::string& shown) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    // A failed increment ends the loop with the error set, and the entries gathered so far are
    // then dropped with the directory.
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
      entries.push_back(*it);
    }
    if (error) {
      problems_->push_back(utf8Of(path) + ": cannot read the directory: " + error.message());
      return;
    }
    // The system lists a directory in no fixed order; sorting makes the same tree give the same
    // order of entries.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return a.path().filename() < b.path().filename();
    });
    std::vector<std::pair<fs::path, std::string>> subdirectories;
    for (const fs::directory_entry& entry : entries) {
      const std::string entryShown = shown + utf8Of(entry.path().filename());
      // symlink_status does not follow a link, so a link to a directory is refused here instead of
      // leading the walk out of the tree or round in a circle. An entry whose status cannot be
      // read falls to the last branch.
      const fs::file_status status = entry.symlink_status(error);
      if (fs::is_symlink(status)) {
        problem(entryShown, "is a symbolic link; pack takes only files and directories");
      } else if (fs::is_directory(status)) {
        subdirectories.emplace_back(entry.path(), entryShown);
      } else if (fs::is_regular_file(status)) {
        file(entry, prefix, entryShown);
      } else {
        problem(entryShown, "is not a file or a directory");
      }
    }
    // Subdirectories wait until this directory's files are in: a.txt and z.txt come first, then b/
    // and b/c.txt.
    for (const auto& [subdirectory, subShown] : subdirectories) {
      std::string name;
      // A refused subdirectory is skipped with all its contents, whose names would carry the same
      // refused prefix.
      if (!nameFor(subdirectory, prefix, subShown, "/", &name)) continue;
      // The null content marks the entry as a directory. It is added before the recursion, so it
      // stands ahead of its contents.
      items_->push_back(ArchiveItem{name, timesOf(subdirectory), nullptr});
      directory(subdirectory, name, subShown + "/");
    }
  }

  bool foundProgram() const { return foundProgram_; }

 private:
  void file(const fs::directory_entry& entry, const std::string& prefix, const std::string& shown) {
    std::string name;
    if (!nameFor(entry.path(), prefix, shown, "", &name)) return;
    std::error_code error;
    const std::uintmax_t size = entry.file_size(error);
    if (error) return problem(shown, "cannot be read: " + error.message());
    if (size == 0) return problem(shown, "is empty; the product archive holds no empty file");
    if (size > kFileLimit) return problem(shown, "is 2 GiB or larger");
    // Reached only by a file that passed the tests above; one refused for its name or size does
    // not count as the program.
    if (caseFoldedName(name) == program_) foundProgram_ = true;
    items_->push_back(ArchiveItem{name, timesOf(entry.path()), fileContent(entry.path(), size)});
  }

  // The archive name of `path` in code page 936 with `tail` ('/' for a
  // directory), after the name rules and the case test.
  bool nameFor(const fs::path& path, const std::string& prefix, const std::string& shown,
               const char* tail, std::string* name) {
    std::string component;
    if (!utf8ToCodePage936(utf8Of(path.filename()), &component)) {
      problem(shown, "the name has no code page 936 (GBK) form");
      return false;
    }
    *name = prefix + component + tail;
    // The rules see the whole name, prefix and closing '/' included, so the length limit covers
    // the full path below the root.
    if (const char* rule = nameProblem(*name)) {
      problem(shown, rule);
      return false;
    }
    // Folded without the tail, so a file "Data" and a directory "data" in the same place also
    // collide.
    std::string folded = caseFoldedName(prefix + component);
    auto [it, fresh] = seen_.emplace(folded, shown);
    if (!fresh) {
      problem(shown, "differs only in case from " + it->second + " (Windows takes them as one)");
      return false;
    }
    return true;
  }

  EntryTimes timesOf(const fs::path& path) {
    std::error_code error;
    const port::FileTime modified = fileTimeOf(fs::last_write_time(path, error));
    return EntryTimes{modified, modified, modified};
  }

  void problem(const std::string& shown, const std::string& what) {
    problems_->push_back(shown + ": " + what);
  }

  std::vector<ArchiveItem>* items_;
  std::vector<std::string>* problems_;
  std::map<std::string, std::string> seen_;  // folded name -> name as shown
  std::string program_;  // case folded
  bool foundProgram_ = false;
};

}  // namespace

bool scanProductTree(const std::string& root, std::vector<ArchiveItem>* items,
                     std::vector<std::string>* problems, const std::string& program,
                     const std::string& programNamedAt) {
  const fs::path rootPath = pathOfText(root);
  std::error_code error;
  // fs::status follows links, so the root itself may be a link to a directory, unlike the entries
  // below it.
  const fs::file_status status = fs::status(rootPath, error);
  if (!fs::is_directory(status)) {
    // Tested before the error code, which may be set for a missing path as well.
    if (status.type() == fs::file_type::not_found) {
      problems->push_back(root + ": no such directory");
    } else if (error) {
      problems->push_back(root + ": cannot be read: " + error.message());
    } else {
      problems->push_back(root + ": not a directory");
    }
    return false;
  }
  TreeScan scan(items, problems, program);
  scan.directory(rootPath, "", "");
  if (!scan.foundProgram()) {
    problems->push_back(programNamedAt.empty()
                            ? printableName(program) + ": missing; it is the program the setup starts"
                            : programNamedAt + ": " + printableName(program) +
                                  " is not in the product; it is the program the setup starts");
  }
  // Goes by the whole list, so the caller must pass it in empty. On false, the items may be partly
  // filled.
  return problems->empty();
}

}  // namespace maker
