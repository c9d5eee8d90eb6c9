// Replays a fuzz target without libFuzzer: every file of the seed folders
// (and every file named directly), then a fixed number of pseudo-random
// mutations of them. The mutations are the same on every run, so a failure
// repeats. Files named "finding-*" (minimised findings of fuzzing runs) are
// replayed as they are and not mutated: some of them are slow on purpose.
//
//   fuzz_<target>_replay [--mutations N] FOLDER_OR_FILE...
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr std::size_t MaxInput = 64 * 1024;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The input being run, written out when the run aborts (a sanitizer report
// or a failed check), so that the failure can be replayed on its own.
const std::string* current = nullptr;

extern "C" void SaveCurrentInput(int signal) {
  if (current) {
    const int fd = open("replay-failure.bin", O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      ssize_t ignored = write(fd, current->data(), current->size());
      (void)ignored;
      close(fd);
    }
    static const char note[] = "the failing input is in replay-failure.bin\n";
    ssize_t ignored = write(2, note, sizeof note - 1);
    (void)ignored;
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Run(const std::string& input) {
  current = &input;
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// One to four of the usual byte-level changes, with bytes that matter to
// the readers (line ends, blanks, segment markers, number bytes) favoured.
std::string Mutate(const std::vector<std::string>& seeds, std::mt19937& rng) {
  const auto pick = [&](std::size_t n) { return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  static constexpr unsigned char interesting[] = {0, 1, 9, 10, 11, 12, 13, 14, 32, 47, 48, 57, 128, 139, 246, 247, 251, 254, 255};
  std::string s = seeds[pick(seeds.size())];
  const int changes = 1 + static_cast<int>(pick(4));
  for (int c = 0; c < changes; ++c) {
    const std::size_t at = pick(s.size() + 1);
    switch (pick(9)) {
      case 0:  // flip a bit
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << pick(8));
        break;
      case 1:  // a random byte
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(pick(256));
        break;
      case 2:  // an interesting byte
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(interesting[pick(sizeof interesting)]);
        break;
      case 3:  // insert random bytes
        s.insert(at, std::string(1 + pick(8), static_cast<char>(pick(256))));
        break;
      case 4: {  // delete a run
        const std::size_t n = std::min(s.size() - std::min(at, s.size()), 1 + pick(64));
        if (at < s.size()) s.erase(at, n);
        break;
      }
      case 5: {  // duplicate a run
        if (s.empty()) break;
        const std::size_t from = pick(s.size());
        const std::size_t n = std::min(s.size() - from, 1 + pick(128));
        s.insert(std::min(at, s.size()), s.substr(from, n));
        break;
      }
      case 6: {  // splice in a piece of another seed
        const std::string& other = seeds[pick(seeds.size())];
        if (other.empty()) break;
        const std::size_t from = pick(other.size());
        s.insert(std::min(at, s.size()), other.substr(from, 1 + pick(256)));
        break;
      }
      case 7:  // cut the end off
        s.resize(pick(s.size() + 1));
        break;
      default: {  // a digit run changed into a big or negative number
        static const char* numbers[] = {"0", "-1", "65535", "65536", "2147483647", "-2147483648", "99999999999", "32767", "6000"};
        s.insert(std::min(at, s.size()), numbers[pick(std::size(numbers))]);
        break;
      }
    }
  }
  if (s.size() > MaxInput) s.resize(MaxInput);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 2000;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc) {
      mutations = std::strtol(argv[++i], nullptr, 10);
      continue;
    }
    const std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else if (std::filesystem::is_regular_file(path)) {
      files.push_back(path);
    } else {
      std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
      return 2;
    }
  }
  std::sort(files.begin(), files.end());

  for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, SaveCurrentInput);

  std::vector<std::string> seeds;
  std::size_t findings = 0;
  for (const auto& file : files) {
    const std::string input = ReadAll(file);
    Run(input);
    if (file.filename().string().rfind("finding-", 0) == 0)
      ++findings;
    else
      seeds.push_back(input);
  }
  // The empty input is always worth one run.
  Run(std::string());
  if (seeds.empty()) seeds.emplace_back();

  std::mt19937 rng(20240901);
  for (long i = 0; i < mutations; ++i) Run(Mutate(seeds, rng));
  std::printf("replayed %zu seeds, %zu findings and %ld mutations\n", seeds.size(), findings, mutations);
  return 0;
}
