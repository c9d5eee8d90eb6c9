// The reader with the reading library sharing its image of the file: the
// same records as through the descriptor, and two fonts read at once (one
// inside the other's progress step, or on two threads) give each the records
// it gives alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/font_model.h"
#include "core/quiet_host.h"
#include "fontfile/pfb_reader.h"
#include "fontfile/vorndll_binding.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Gives the folder to look in for the optional URW fonts: the environment variable when it has a
// value, else the usual X11 folder.
std::string SystemFolder() {
  const char* folder = std::getenv("VORN_TEST_SYSTEM_TYPE1");
  // A variable set to the empty string counts as unset. Otherwise the font paths built from it
  // would start at the root, as in "/NimbusSans-Regular.pfb".
  return folder && *folder ? folder : "/usr/share/fonts/X11/Type1";
}

// A fixed list: the bundled sample, Latin Modern fonts the test run fetches,
// and URW fonts when installed. The sample is always there.
std::vector<std::string> Fonts() {
  // The sample goes first because the cut-file test takes fonts.front(), which must not depend on
  // what is installed.
  std::vector<std::string> candidates = {std::string(VORN_SOURCE_DATA_DIR) + "/sample/VornTM-TestFont.pfb"};
  for (const char* name : {"lmr10.pfb", "lmb10.pfb", "lmbsy10.pfb"})
    candidates.push_back(std::string(VORN_TEST_FONTS) + "/" + name);
  for (const char* name : {"NimbusSans-Regular.pfb", "NimbusRoman-Italic.pfb", "StandardSymbolsPS.pfb"})
    candidates.push_back(SystemFolder() + "/" + name);
  std::vector<std::string> fonts;
  // With an error_code, a path that can't be examined gives false instead of an exception, so
  // optional fonts that are absent just drop out of the list.
  std::error_code ec;
  for (const auto& path : candidates)
    if (std::filesystem::is_regular_file(path, ec)) fonts.push_back(path);
  return fonts;
}

// Everything a reading leaves that a later command uses.
struct Records {
  ReadOutcome::Kind kind = ReadOutcome::NotRead;
  std::vector<std::string> listing;
  std::vector<std::string> subrs;
  std::vector<std::string> charStrings;
  std::vector<int> numbers;  // counts and landmarks
  std::vector<std::string> words;  // tokens, header texts, encoding
  std::vector<std::string> messages;
};

// Copies what it compares out of the model, so the records stay usable after the model and its
// host are gone.
Records Snapshot(const FontModel& m, const ReadOutcome& outcome, std::vector<std::string> messages = {}) {
  Records r;
  r.kind = outcome.kind;
  for (const auto& line : m.FontListing) r.listing.push_back(line.Text);
  r.subrs = m.SubrBodies;
  r.charStrings = m.CharStringBodies;
  r.numbers = {m.SubrCount,    m.CharStringCount,    m.EncodingLine,    m.VersionLine,
               m.FontNameLine, m.FullNameLine,       m.FontBBoxLine,    m.SubrsLine,
               m.LastSubrLine, m.CharStringsLine,    m.LastCharStringLine, outcome.selectLine};
  // The five header words come before the encoding, so "word 70" in a reported difference is the
  // encoding entry for code 65 (70 - 5).
  r.words = {m.RdToken, m.NdToken, m.NpToken, m.FontNameText, m.VersionText};
  r.words.insert(r.words.end(), m.EncodingVector.begin(), m.EncodingVector.end());
  r.messages = std::move(messages);
  return r;
}

// The first difference, or "" when there is none.
std::string Difference(const Records& a, const Records& b) {
  // The outcome is compared first, since two readings that ended differently would differ in
  // nearly everything else as well.
  if (a.kind != b.kind) return "outcome " + std::to_string(a.kind) + " against " + std::to_string(b.kind);
  // Compares sizes before elements, so the loop can index both lists with the same i, and a
  // missing entry shows up as a count instead of a run of shifted lines.
  const auto lists = [](const char* what, const std::vector<std::string>& x,
                        const std::vector<std::string>& y) -> std::string {
    if (x.size() != y.size()) return std::string(what) + ": " + std::to_string(x.size()) + " against " +
                                     std::to_string(y.size());
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i] != y[i]) return std::string(what) + " " + std::to_string(i) + ": '" + x[i] + "' against '" + y[i] + "'";
    return {};
  };
  // The braced list is built before the loop starts, so the five comparisons have all been made by
  // then; their order here decides which difference is reported.
  for (const std::string& d : {lists("listing line", a.listing, b.listing), lists("subroutine", a.subrs, b.subrs),
                               lists("charstring", a.charStrings, b.charStrings), lists("word", a.words, b.words),
                               lists("message", a.messages, b.messages)})
    if (!d.empty()) return d;
  if (a.numbers != b.numbers) return "counts or landmarks differ";
  return {};
}

void SplitPath(const std::string& path, FontModel& m) {
  const std::filesystem::path p(path);
  m.FontFolder = p.parent_path().string();
  m.FontFileName = p.filename().string();
}

// Reads with a model of its own, so calls that overlap share nothing but the library. The messages
// stay empty in the result; compare it with other results of this function, not with those of
// ReadScripted.
Records ReadWith(VornDll& library, const std::string& path, Host& host) {
  FontModel model;
  SplitPath(path, model);
  const ReadOutcome outcome = ReadFont(model, ReaderSettings{}, host, library);
  return Snapshot(model, outcome);
}

// Same reading with a host that records messages, so that wording and order of the messages take
// part in the comparison.
Records ReadScripted(VornDll& library, const std::string& path) {
  ScriptedHost host;
  FontModel model;
  SplitPath(path, model);
  const ReadOutcome outcome = ReadFont(model, ReaderSettings{}, host, library);
  return Snapshot(model, outcome, host.MessageTexts());
}

// Holds two bindings of the same library, one left as loaded and one with the image-sharing
// pointers cleared, so that a test can run the same font down both paths.
class ReaderSharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts = Fonts();
    ASSERT_FALSE(fonts.empty());
    QuietHost host;
    ASSERT_TRUE(library.Load(host));
    ASSERT_NE(library.ATTACHBUF, nullptr) << "the library shares no image";
    // Loaded in full before the two pointers are cleared, so the other functions the reader calls
    // stay bound.
    ASSERT_TRUE(descriptorOnly.Load(host));
    // This one reads every line and body from the descriptor.
    descriptorOnly.ATTACHBUF = nullptr;
    descriptorOnly.DETACHBUF = nullptr;
  }
  std::vector<std::string> fonts;
  VornDll library;
  VornDll descriptorOnly;
  TempDir dir;
};

TEST_F(ReaderSharingTest, SharedImageGivesTheRecordsTheDescriptorGives) {
  for (const auto& font : fonts) {
    SCOPED_TRACE(font);
    const Records shared = ReadScripted(library, font);
    // Two readings that failed alike would show no difference, so success has to be checked by
    // itself.
    EXPECT_EQ(shared.kind, ReadOutcome::Done);
    EXPECT_EQ(Difference(shared, ReadScripted(descriptorOnly, font)), "");
  }
}

// Files cut short, anywhere: the same message and the same partial model.
TEST_F(ReaderSharingTest, CutFilesStopTheSameWayEitherWay) {
  const std::string bytes = ReadFileBytes(fonts.front());
  // Above 100 bytes even the smallest share, 0.05, leaves at least 5 bytes, so none of the cut
  // files is empty.
  ASSERT_GT(bytes.size(), 100u);
  for (const double share : {0.05, 0.2, 0.3, 0.45, 0.6, 0.8, 0.97}) {
    const auto size = static_cast<std::size_t>(static_cast<double>(bytes.size()) * share);
    SCOPED_TRACE(size);
    dir.Write("cut.pfb", bytes.substr(0, size));
    const Records shared = ReadScripted(library, dir.File("cut.pfb"));
    EXPECT_EQ(Difference(shared, ReadScripted(descriptorOnly, dir.File("cut.pfb"))), "");
  }
}

// A host whose "let the window process its events" runs something, as the
// editor's event loop might start another reading in the middle of one.
class EventsHost : public QuietHost {
 public:
  std::function<void()> onEvents;
  int calls = 0;
  bool DoEvents() override {
    ++calls;
    if (onEvents) onEvents();
    return QuietHost::DoEvents();
  }
};

TEST_F(ReaderSharingTest, FontReadInsideAnotherReadsProgressStepsChangesNeither) {
  // These readings, made one at a time through the sharing library, are the reference for both
  // bindings below.
  std::vector<Records> alone;
  for (const auto& font : fonts) {
    QuietHost host;
    alone.push_back(ReadWith(library, font, host));
  }
  for (VornDll* lib : {&library, &descriptorOnly}) {
    SCOPED_TRACE(lib == &library ? "shared image" : "descriptor");
    for (std::size_t outer = 0; outer < fonts.size(); ++outer) {
      SCOPED_TRACE(fonts[outer]);
      // The next font in the list, wrapping at the end: with four fonts, outer 3 takes inner 0.
      // With a single font the file is read inside its own reading.
      const std::size_t inner = (outer + 1) % fonts.size();
      EventsHost host;
      int innerReads = 0;
      std::string innerDifference;
      // Runs inside the outer ReadFont, on the same thread, while that reading is half done. The
      // inner reading gets a QuietHost, not an EventsHost, so it can't start a further one.
      host.onEvents = [&] {
        QuietHost innerHost;
        const std::string d = Difference(ReadWith(*lib, fonts[inner], innerHost), alone[inner]);
        // The first difference found is kept; a later clean reading must not wipe it.
        if (innerDifference.empty()) innerDifference = d;
        ++innerReads;
      };
      const Records got = ReadWith(*lib, fonts[outer], host);
      // Without this the test would pass with nothing nested, should the reader never let the host
      // process events.
      EXPECT_GT(innerReads, 0);
      EXPECT_EQ(innerDifference, "") << fonts[inner];
      EXPECT_EQ(Difference(got, alone[outer]), "");
    }
  }
}

TEST_F(ReaderSharingTest, TwoThreadsReadingAtOnceGetWhatEachGetsAlone) {
  std::vector<Records> alone;
  for (const auto& font : fonts) {
    QuietHost host;
    alone.push_back(ReadWith(library, font, host));
  }
  for (VornDll* lib : {&library, &descriptorOnly}) {
    SCOPED_TRACE(lib == &library ? "shared image" : "descriptor");
    constexpr int Rounds = 4;
    // Sized before the threads start, so the pointers handed to them stay valid. Each thread
    // writes to its own element and just reads the shared lists.
    std::vector<std::string> differences(2);
    const auto reader = [&](std::size_t first, std::string* difference) {
      for (int round = 0; round < Rounds; ++round) {
        for (std::size_t k = 0; k < fonts.size(); ++k) {
          // Each thread goes round the whole list from its own starting point: with six fonts one
          // begins at 0 and the other at 3, so they usually hold different files open.
          const std::size_t i = (first + k) % fonts.size();
          QuietHost host;
          const std::string d = Difference(ReadWith(*lib, fonts[i], host), alone[i]);
          if (difference->empty() && !d.empty()) *difference = fonts[i] + ": " + d;
        }
      }
    };
    std::thread a(reader, 0, &differences[0]);
    std::thread b(reader, fonts.size() / 2, &differences[1]);
    // Both threads must have ended before their strings are read here and before the captured
    // locals go away.
    a.join();
    b.join();
    EXPECT_EQ(differences[0], "");
    EXPECT_EQ(differences[1], "");
  }
}

}  // namespace
}  // namespace vorn::test
