// Where an extraction's time goes outside zlib: extractArchive of ARCHIVE
// into DEST (a ZIP component with no handler bound, as in the setup) over a port
// that times every call it passes on. Prints, per kind of call, the number of
// calls, their total time and the time per call, then the whole run's time.
//
//   extract_port_calls_bench ARCHIVE DEST
#include <chrono>
#include <cstdio>

#include "port/port.h"
#include "tests/support/component_without_handler.h"
#include "zip_component/extract_operation.h"

namespace {

using Clock = std::chrono::steady_clock;

// The values index both kNames and the tallies, so a new kind goes before kKinds, which is the
// array size and not a kind, and its name goes at the same position in kNames.
enum Kind {
  kOpenForRead, kCreateForWrite, kRead, kWrite, kSeek, kClose, kDuplicate, kIsDiskFile,
  kSetFileTimes, kPathExists, kIsLink, kCreateDirectory, kSetAttributes, kDeleteFile,
  kMoveFile, kRemoveDirectory, kCurrentDirectory, kAllocate, kRelease, kKinds
};
// In the order of Kind. A name left out at the end would still compile and leave a null pointer
// for the report to print.
constexpr const char* kNames[kKinds] = {
    "openForRead", "createForWrite", "read", "write", "seek", "close", "duplicate",
    "isDiskFile", "setFileTimes", "pathExists", "isLink", "createDirectory", "setAttributes",
    "deleteFile", "moveFile", "removeDirectory", "currentDirectory", "allocate", "release"};

// The initializers matter: the tallies are only ever added to, so each must start at zero.
struct Tally {
  long calls = 0;
  double seconds = 0;
};

// Passes every call on to the port below and adds its time to its kind.
class TimingPort final : public port::Port {
  // Runs one forwarded call between two clock readings and hands its result back unchanged. The
  // call must return a value, since it is held while the time is booked. The sums are plain fields
  // with no lock, so timed calls must not overlap.
  template <typename Call>
  auto timed(Kind kind, Call call) {
    const auto start = Clock::now();
    auto result = call();
    // Failed calls count like successful ones: the result is not looked at here.
    tallies_[kind].seconds += std::chrono::duration<double>(Clock::now() - start).count();
    tallies_[kind].calls += 1;
    return result;
  }

 public:
  // Keeps a reference only, so the inner port must outlive this one.
  explicit TimingPort(port::Port& inner) : inner_(inner) {}

  port::FileHandle openForRead(const char* path) override {
    return timed(kOpenForRead, [&] { return inner_.openForRead(path); });
  }
  port::FileHandle createForWrite(const char* path, std::uint32_t attributes) override {
    return timed(kCreateForWrite, [&] { return inner_.createForWrite(path, attributes); });
  }
  bool read(port::FileHandle handle, void* buffer, std::uint32_t size,
            std::uint32_t* got) override {
    return timed(kRead, [&] { return inner_.read(handle, buffer, size, got); });
  }
  bool write(port::FileHandle handle, const void* buffer, std::uint32_t size,
             std::uint32_t* written) override {
    return timed(kWrite, [&] { return inner_.write(handle, buffer, size, written); });
  }
  bool seek(port::FileHandle handle, std::int32_t distance, port::SeekOrigin origin,
            std::uint32_t* position) override {
    return timed(kSeek, [&] { return inner_.seek(handle, distance, origin, position); });
  }
  bool close(port::FileHandle handle) override {
    return timed(kClose, [&] { return inner_.close(handle); });
  }
  port::FileHandle duplicate(port::FileHandle handle) override {
    return timed(kDuplicate, [&] { return inner_.duplicate(handle); });
  }
  bool flush(port::FileHandle handle) override { return inner_.flush(handle); }  // never in an extraction
  bool isDiskFile(port::FileHandle handle) override {
    return timed(kIsDiskFile, [&] { return inner_.isDiskFile(handle); });
  }
  bool setFileTimes(port::FileHandle handle, const port::FileTime* creation,
                    const port::FileTime* access, const port::FileTime* modification) override {
    return timed(kSetFileTimes,
                 [&] { return inner_.setFileTimes(handle, creation, access, modification); });
  }
  bool pathExists(const char* path) override {
    return timed(kPathExists, [&] { return inner_.pathExists(path); });
  }
  bool isLink(const char* path) override {
    return timed(kIsLink, [&] { return inner_.isLink(path); });
  }
  bool createDirectory(const char* path) override {
    return timed(kCreateDirectory, [&] { return inner_.createDirectory(path); });
  }
  bool setAttributes(const char* path, std::uint32_t attributes) override {
    return timed(kSetAttributes, [&] { return inner_.setAttributes(path, attributes); });
  }
  bool deleteFile(const char* path) override {
    return timed(kDeleteFile, [&] { return inner_.deleteFile(path); });
  }
  bool moveFile(const char* from, const char* to) override {
    return timed(kMoveFile, [&] { return inner_.moveFile(from, to); });
  }
  bool removeDirectory(const char* path) override {
    return timed(kRemoveDirectory, [&] { return inner_.removeDirectory(path); });
  }
  std::uint32_t currentDirectory(char* buffer, std::uint32_t size) override {
    return timed(kCurrentDirectory, [&] { return inner_.currentDirectory(buffer, size); });
  }
  void* allocate(std::size_t size) override {
    return timed(kAllocate, [&] { return inner_.allocate(size); });
  }
  void release(void* block) override {
    // The inner release returns nothing, so the lambda returns a dummy true for timed() to hold;
    // it is then dropped.
    timed(kRelease, [&] {
      inner_.release(block);
      return true;
    });
  }
  // Neither timed nor counted, so its cost shows only in the whole run's time.
  std::uint32_t lastError() override { return inner_.lastError(); }

  // No range check: kind must be from 0 to kKinds - 1.
  const Tally& tally(int kind) const { return tallies_[kind]; }

 private:
  port::Port& inner_;
  Tally tallies_[kKinds];
};


}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: extract_port_calls_bench ARCHIVE DEST\n");
    return 2;
  }
  // The current port is fetched before the override below takes effect. Fetched afterwards, it
  // would be the timing port itself, and each call would forward to itself without end.
  TimingPort timing(port::current());
  double total = 0;
  std::int32_t result = 0;
  {
    // In force for this block only; declared after the timing port, it ends before that port does.
    port::ScopedPortOverride use(timing);
    testing_support::ComponentWithoutHandler component;
    // Started after the override and the component are set up, so their construction is not in the
    // total.
    const auto start = Clock::now();
    result = zip_component::extractArchive(component, testing_support::kSetupZipComponent, argv[1],
                                   argv[2]);
    total = std::chrono::duration<double>(Clock::now() - start).count();
  }
  // Sum over all kinds. With a total of 2.000 s and 1.250 s here, 0.750 s went to work outside the
  // timed calls, the clock readings included.
  double inPort = 0;
  std::printf("| port call | calls | total (s) | per call (us) |\n|---|---:|---:|---:|\n");
  for (int kind = 0; kind < kKinds; ++kind) {
    const Tally& tally = timing.tally(kind);
    // Leaves unused kinds out of the table and keeps the division below from dividing by zero.
    if (tally.calls == 0) continue;
    inPort += tally.seconds;
    // Seconds become microseconds per call: 0.5 s over 2000 calls gives 0.5 * 1e6 / 2000 = 250.0.
    std::printf("| %s | %ld | %.3f | %.1f |\n", kNames[kind], tally.calls, tally.seconds,
                tally.seconds * 1e6 / static_cast<double>(tally.calls));
  }
  std::printf("\nextractArchive: result %d in %.3f s, of which %.3f s inside port calls\n",
              static_cast<int>(result), total, inPort);
  // The table is printed for a failed extraction too; only the exit status tells the two apart.
  return result == zip_component::kExtractDone ? 0 : 1;
}
