// The pack command's stages on small fonts: the record file and the code
// text file it leaves, the questions, Esc in each stage (the font untouched
// before the core has written back, packed partly after), files that cannot
// be written, what the observer hears, and the end-of-search sound's file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "glyph/charstring_display.h"
#include "pack/pack_conversion.h"
#include "pack/pack_font.h"
#include "pack/pack_notification.h"
#include "pack/pack_observer.h"
#include "pack/pack_record_file.h"
#include "pack/standard_subrs.h"
#include "tests/glyph/freetype_outline.h"
#include "tests/glyph/glyph_test_support.h"
#include "tests/pack/conversion_fixture.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

using test::ScriptedHost;

// The list holds five subroutines as far as the tests are concerned: the 5 in the expected
// conversion total and the five records read before the first charstring both come from it.
const std::vector<std::string>& Standard = test::StandardSubrs;

// Code repeated across the charstrings, so that the search finds something.
FontModel SmallFont() {
  // The three charstrings differ in side bearing, width and starting point, so this run and the
  // endchar are what they share. The run is relative, which lets the same code draw the same shape
  // from 10 10, 20 20 or 30 30.
  const std::string run = "100 200 rlineto 50 0 rlineto 30 40 rlineto -20 10 rlineto closepath ";
  return test::BuildFont(Standard, {{"/A", "20 600 hsbw 10 10 rmoveto " + run + "endchar"},
                                    {"/B", "30 700 hsbw 20 20 rmoveto " + run + "endchar"},
                                    {"/C", "40 800 hsbw 30 30 rmoveto " + run + "endchar"}});
}

// With these settings SmallFont does shrink: the first test needs more than five subroutines and
// fewer body bytes afterwards.
PackCoreSettings Short() { return PackCoreSettings{4, 2, false}; }

// Sets the abort request (as Esc does) at the first DoEvents after a status
// text that begins with prefix.
class EscAt : public ScriptedHost {
 public:
  explicit EscAt(std::string prefix) : prefix_(std::move(prefix)) {}
  bool DoEvents() override {
    // rfind with position 0 matches at the very start or not at all, so this is a starts-with
    // test. The latch makes the press happen once; without it a status text that stays up would
    // raise the request again after PackFont had cleared it, and ExpectCleanedUp would fail.
    if (!pressed_ && status.rfind(prefix_, 0) == 0) {
      pressed_ = true;
      // The request is set before the base call, so whoever called DoEvents finds it raised on
      // return.
      SetAbortRequested(true);
    }
    return ScriptedHost::DoEvents();
  }
  // Tests check this because a prefix that matches no status text would let the run go through
  // without any Esc.
  bool Pressed() const { return pressed_; }

 private:
  std::string prefix_;
  bool pressed_ = false;
};

class Recorder : public PackObserver {
 public:
  void ShowRanking() override { events.push_back("show"); }
  void HideRanking() override { events.push_back("hide"); }
  void Progress(const PackProgress& p) override {
    // Repeated reports of one stage collapse into one entry, but a stage that comes back after
    // another is listed again, so the list shows the order of stages and not just which ones
    // occurred.
    if (stages.empty() || stages.back() != p.Stage) stages.push_back(p.Stage);
    // Overwritten on each report, so after the run it holds the final counts of each stage.
    last[p.Stage] = p;
  }
  std::vector<std::string> events;
  std::vector<std::string> stages;
  std::map<std::string, PackProgress> last;
};

// Our interpreter's outline and width of charstring k.
test::OutlineSummary Drawn(const FontModel& font, int k) {
  ScriptedHost host;
  CharStringDisplay display(font, host);
  test::SummarySink sink;
  // One call does both jobs: it draws the contours into the sink and returns the advance width.
  sink.summary.Width = display.ShowCharstring(k, false, sink).AdvanceWidth;
  // Both sides of a comparison pass through here, so the contours are compared in their normalized
  // form.
  test::NormalizeContours(sink.summary.Contours);
  return sink.summary;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

std::vector<std::string> Lines(const FontModel& font) {
  std::vector<std::string> lines;
  for (int i = 0; i < font.LineCount(); ++i) lines.push_back(font.LineText(i));
  return lines;
}

// Compares text lines, decoded bodies and the change counter with a copy taken before the run,
// since an import may touch any of them.
void ExpectUntouched(const FontModel& font, const FontModel& was) {
  EXPECT_EQ(Lines(font), Lines(was));
  EXPECT_EQ(font.SubrBodies, was.SubrBodies);
  EXPECT_EQ(font.CharStringBodies, was.CharStringBodies);
  EXPECT_EQ(font.FontChanged, was.FontChanged);
}

// Holds for every way out of PackFont tested here: success, Esc, Cancel and failed writes.
void ExpectCleanedUp(const ScriptedHost& host) {
  EXPECT_FALSE(host.Busy());
  EXPECT_FALSE(host.AbortRequested());
  EXPECT_EQ(host.status, "");
}

TEST(PackFontStages, LeavesTheRecordFileAndTheCodeTextFileAndTellsTheObserver) {
  FontModel font = SmallFont();
  const std::size_t before = BodyBytes(font);
  test::TempDir dir;
  ScriptedHost host;
  Recorder observer;
  int finished = 0;
  const PackFontOutcome outcome =
      PackFont(font, host, Short(), dir.path(), "VORNTM2.TXT", &observer, [&] { ++finished; });
  ASSERT_TRUE(outcome.Imported);
  // The callback is tied to the search ending by itself, not to the import: the tests with Esc in
  // the core import the font and still expect 0.
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(outcome.Core.Finished);
  ExpectCleanedUp(host);
  EXPECT_EQ(font.FontChanged, 1);
  EXPECT_GT(font.SubrCount, 5);
  EXPECT_EQ(outcome.BodyBytesBefore, before);
  EXPECT_EQ(outcome.BodyBytesAfter, BodyBytes(font));
  EXPECT_LT(outcome.BodyBytesAfter, outcome.BodyBytesBefore);

  // The record file as the core wrote it back, the code text as imported.
  EXPECT_EQ(outcome.RecordPath, dir.File("~VORNTM.TMP"));
  // The outcome carries the records in memory as well; they must equal the bytes on disk.
  EXPECT_EQ(test::ReadFileBytes(outcome.RecordPath), outcome.Records);
  EXPECT_EQ(outcome.Records, outcome.Core.Records);  // no call nested too deep
  const std::string text = test::ReadFileBytes(dir.File("VORNTM2.TXT"));
  EXPECT_EQ(text.rfind("Subroutine_00000\r\n", 0), 0u);
  EXPECT_NE(text.find("CharString_/C\r\n"), std::string::npos);
  // A charstring's text loses its returns.
  const std::string chars = text.substr(text.find("CharString_"));
  EXPECT_EQ(chars.find(" return"), std::string::npos);

  // Converting, the core between them (the list shown and hidden), rendering, importing.
  ASSERT_GE(observer.stages.size(), 3u);
  EXPECT_EQ(observer.stages.front(), "converting");
  // Subroutines and charstrings share one counter: 5 of the former and 3 of the latter.
  EXPECT_EQ(observer.last["converting"].Done, 5 + 3);
  EXPECT_EQ(observer.last["converting"].Total, 5 + 3);
  EXPECT_EQ(observer.stages[observer.stages.size() - 2], "rendering");
  EXPECT_EQ(observer.stages.back(), "importing");
  // The total is larger than in the converting stage, because the subroutines the core added are
  // rendered too. SubrCount is read after the import and so includes them.
  EXPECT_EQ(observer.last["rendering"].Done, font.SubrCount + 3);
  // The list is shown once as the core starts and hidden once as it ends.
  ASSERT_GE(observer.events.size(), 2u);
  EXPECT_EQ(observer.events.front(), "show");
  EXPECT_EQ(observer.events.back(), "hide");
  EXPECT_EQ(std::count(observer.events.begin(), observer.events.end(), "show"), 1);
  EXPECT_EQ(std::count(observer.events.begin(), observer.events.end(), "hide"), 1);
}

TEST(PackFontStages, EscWhileConvertingLeavesTheFontAsItWas) {
  FontModel font = SmallFont();
  const FontModel was = font;
  test::TempDir dir;
  // The text must match to the character, both spaces included. It puts the press at the second of
  // three charstrings, when some records exist but the stage is not complete.
  EscAt host("Writing chars...  2/3");
  int finished = 0;
  const PackFontOutcome outcome = PackFont(font, host, Short(), dir.path(), "VORNTM1.TXT", nullptr, [&] { ++finished; });
  EXPECT_TRUE(host.Pressed());
  EXPECT_FALSE(outcome.Imported);
  EXPECT_FALSE(outcome.Core.Written);
  EXPECT_EQ(finished, 0);
  ExpectUntouched(font, was);
  ExpectCleanedUp(host);
  EXPECT_TRUE(host.messages.empty());
  // The records written so far stay for the user; no code text was written.
  EXPECT_FALSE(test::ReadFileBytes(dir.File("~VORNTM.TMP")).empty());
  EXPECT_FALSE(std::filesystem::exists(dir.File("VORNTM1.TXT")));
}

// Esc in the core ends its step; what it did is written back, rendered and
// imported: the font is packed partly and draws as before.
TEST(PackFontStages, EscInTheCoreStillImportsWhatWasDone) {
  // The two texts belong to different steps of the core, so the abort is tried in each. The font
  // is built anew in each pass because PackFont changes it.
  for (const std::string step : {"Subroutinizing existing subroutines", "Searching for matches"}) {
    FontModel font = SmallFont();
    const FontModel was = font;
    test::TempDir dir;
    EscAt host(step);
    Recorder observer;
    int finished = 0;
    const PackFontOutcome outcome =
        PackFont(font, host, Short(), dir.path(), "VORNTM1.TXT", &observer, [&] { ++finished; });
    EXPECT_TRUE(host.Pressed()) << step;
    // The list must be hidden after an abort as well, or it would stay on screen.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"show", "hide"})) << step;
    ASSERT_TRUE(outcome.Imported) << step;
    // Finished and Imported are independent: an interrupted core leaves valid records, which go on
    // through rendering and import.
    EXPECT_FALSE(outcome.Core.Finished) << step;
    EXPECT_EQ(finished, 0) << step;
    ExpectCleanedUp(host);
    EXPECT_EQ(font.FontChanged, was.FontChanged + 1);
    for (int k = 0; k < 3; ++k) {
      // The code itself may differ now that parts of it can sit in subroutines, so the test
      // compares what is drawn, not the bodies.
      const test::OutlineSummary a = Drawn(was, k), b = Drawn(font, k);
      EXPECT_EQ(a.Width, b.Width) << step << " " << k;
      EXPECT_EQ(a.Contours, b.Contours) << step << " " << k;
    }
  }
}

TEST(PackFontStages, EscWhileRenderingImportsNothing) {
  FontModel font = SmallFont();
  const FontModel was = font;
  test::TempDir dir;
  EscAt host("Converting chars...");
  const PackFontOutcome outcome = PackFont(font, host, Short(), dir.path(), "VORNTM1.TXT");
  EXPECT_TRUE(host.Pressed());
  // The core has written its records back by now, yet the font stays as it was, because the model
  // changes in the import alone.
  EXPECT_TRUE(outcome.Core.Written);
  EXPECT_FALSE(outcome.Imported);
  ExpectUntouched(font, was);
  ExpectCleanedUp(host);
}

TEST(PackFontQuestions, ACharstringTooLongIsCutOnOkAndCancelLeavesTheFont) {
  std::string code = "0 500 hsbw 0 0 rmoveto ";
  // 1400 lines of three words each make 4200 words, more than the 3991 tokens kept below. The
  // steps alternate between -1 -2 and 1 2, so the point keeps returning to the origin and the
  // coordinates stay small.
  for (int k = 0; k < 1400; ++k) code += (k % 2 ? "1 2 rlineto " : "-1 -2 rlineto ");
  FontModel font = test::BuildFont(Standard, {{"/long", code + "closepath endchar"}, {"/B", "0 400 hsbw endchar"}});
  ASSERT_EQ(font.CharStringCount, 2);

  // The record holds 7982 bytes, ending with endchar.
  {
    ScriptedHost host;
    host.answers = {answer::Ok};
    PackStatusFlag status(host);
    // Called directly, without the core, so that the records can be read as the conversion leaves
    // them.
    const PackConversion conversion = ConvertForPacking(font, host, status, false);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Character long truncated");
    EXPECT_EQ(host.messages[0].title, "Charstring too long");
    EXPECT_EQ(host.messages[0].style, mb::OkCancel | mb::IconExclamation);
    PackRecordReader reader(conversion.Records);
    // The reader moves forward through the records in order, so the five subroutines have to be
    // taken before the first charstring can be reached.
    for (int k = 0; k < 5; ++k) {
      ASSERT_TRUE(reader.TakeName(SubrRecordName(k)));
      reader.TakeRecord();
    }
    ASSERT_TRUE(reader.TakeName(CharStringRecordName16("/long")));
    const TokenString tokens = reader.TakeRecord().Tokens;
    // Two bytes a token: 7982 bytes are 3991 tokens.
    EXPECT_EQ(2 * tokens.size(), 7982u);
    // The font's own endchar comes after all 1400 lines and so beyond the cut; the shortened
    // record must still end with one.
    EXPECT_EQ(CharToken(tokens.back()), token::EndChar);
    // Finding the next name right here shows that the shortened record was consumed exactly and
    // the one after it is intact.
    EXPECT_TRUE(reader.TakeName(CharStringRecordName16("/B")));
  }
  {
    // The blocks share one font. Cancel leaves it too long, which the last block relies on to get
    // the question again; the block that imports therefore has to come last.
    const FontModel was = font;
    test::TempDir dir;
    ScriptedHost host;
    host.answers = {answer::Cancel};
    const PackFontOutcome outcome = PackFont(font, host, Short(), dir.path(), "VORNTM1.TXT");
    EXPECT_FALSE(outcome.Imported);
    EXPECT_EQ(host.messages.size(), 1u);
    ExpectUntouched(font, was);
    ExpectCleanedUp(host);
  }
  {
    test::TempDir dir;
    ScriptedHost host;
    host.answers = {answer::Ok};
    const PackFontOutcome outcome = PackFont(font, host, Short(), dir.path(), "VORNTM1.TXT");
    ASSERT_TRUE(outcome.Imported);
    EXPECT_EQ(font.CharStringCount, 2);
  }
}

TEST(PackFontFailures, AFolderThatTakesNoFileStopsBeforeAnyQuestion) {
  FontModel font = test::BuildFont({"return"}, {{"/A", "0 500 hsbw endchar"}});
  const FontModel was = font;
  test::TempDir dir;
  const std::string missing = dir.File("no-such-folder");
  ScriptedHost host;
  const PackFontOutcome outcome = PackFont(font, host, PackCoreSettings{32, 2, true}, missing, "VORNTM1.TXT");
  EXPECT_FALSE(outcome.Imported);
  EXPECT_TRUE(outcome.WriteFailed);
  // A single message, the error itself, means that no question was put before the file was tried.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Error opening file '" + missing + "/~VORNTM.TMP' for writing");
  // The mask leaves the icon bits, so the buttons are not part of this check.
  EXPECT_EQ(host.messages[0].style & mb::IconMask, mb::IconExclamation);
  ExpectUntouched(font, was);
  ExpectCleanedUp(host);
}

TEST(PackFontFailures, ACodeTextFileThatCannotBeWrittenImportsNothing) {
  FontModel font = SmallFont();
  const FontModel was = font;
  test::TempDir dir;
  // A folder bearing the file's name makes the opening fail whatever rights the user running the
  // tests has.
  ASSERT_EQ(::mkdir(dir.File("VORNTM1.TXT").c_str(), 0700), 0);
  ScriptedHost host;
  const PackFontOutcome outcome = PackFont(font, host, Short(), dir.path(), "VORNTM1.TXT");
  EXPECT_FALSE(outcome.Imported);
  EXPECT_TRUE(outcome.WriteFailed);
  EXPECT_TRUE(outcome.Core.Written);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Error opening file '" + dir.File("VORNTM1.TXT") + "' for writing");
  ExpectUntouched(font, was);
  ExpectCleanedUp(host);
}

// A full disk: writes past the file-size limit fail as they would there.
TEST(PackFontFailures, ARecordFileCutShortIsReportedAndNotRead) {
  FontModel font = SmallFont();
  const FontModel was = font;
  test::TempDir dir;
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored the write returns an error instead, so this has to come before the limit is lowered.
  IgnoreFileSizeSignal();
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Only the soft limit is lowered. The hard one stays, so an unprivileged process can raise the
  // limit again afterwards.
  small.rlim_cur = 200;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  ScriptedHost host;
  // The limit applies to the whole process, so it is put back directly after this call, with no
  // assertion in between that could leave the test early.
  const PackFontOutcome outcome = PackFont(font, host, Short(), dir.path(), "VORNTM1.TXT");
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(outcome.Imported);
  EXPECT_TRUE(outcome.WriteFailed);
  EXPECT_FALSE(outcome.Core.Written);
  ASSERT_EQ(host.messages.size(), 1u);
  // The text differs from the opening error: here the file could be opened and the writing failed.
  EXPECT_EQ(host.messages[0].text, "Error attempting to write file '" + dir.File("~VORNTM.TMP") + "'");
  ExpectUntouched(font, was);
  ExpectCleanedUp(host);
}

// ---- the sound's file -------------------------------------------------------------------

std::uint32_t U32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  // Little-endian, taken from the highest byte down: 44 AC 00 00 in hex gives 0xAC44 = 44100.
  // Without the unsigned cast a byte such as AC could be sign-extended and fill the upper bits.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint16_t U16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}
// Samples of two bytes follow a header of 44, so index 850 begins at byte 1744.
std::int16_t Sample(const std::string& s, std::size_t index) { return static_cast<std::int16_t>(U16(s, 44 + 2 * index)); }

TEST(PackNotification, TheWaveHasTheProgramsHeaderAndSawTooth) {
  for (const bool stereo : {false, true}) {
    const std::string wave = NotificationWave(stereo);
    const unsigned channels = stereo ? 2 : 1;
    // 44 bytes of header and 108800 of data, which is 64 blocks of 850 samples at two bytes each.
    ASSERT_EQ(wave.size(), 108844u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own eight bytes of tag and length: 108844 - 8.
    EXPECT_EQ(U32(wave, 4), 108836u);
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(wave, 16), 16u);
    EXPECT_EQ(U16(wave, 20), 1u);
    EXPECT_EQ(U16(wave, 22), channels);
    EXPECT_EQ(U32(wave, 24), 44100u);
    // Bytes per second: 44100 frames of two bytes for each channel.
    EXPECT_EQ(U32(wave, 28), 88200u * channels);
    EXPECT_EQ(U16(wave, 32), 2u * channels);
    EXPECT_EQ(U16(wave, 34), 16u);
    EXPECT_EQ(wave.substr(36, 4), "data");
    // The data size does not grow with the channels, so the stereo file has half as many frames
    // and plays for half the time.
    EXPECT_EQ(U32(wave, 40), 108800u);
    // The same samples whatever the channels.
    EXPECT_EQ(wave.substr(44), NotificationWave(!stereo).substr(44));
  }
  const std::string wave = NotificationWave(false);
  // Block 0: 32767 falling by 22, full level.
  EXPECT_EQ(Sample(wave, 0), 32767);
  EXPECT_EQ(Sample(wave, 1), 32745);
  EXPECT_EQ(Sample(wave, 100), 32767 - 2200);
  // 32767 - 22 * 2978 would fall below -32768: the level stops there and
  // starts again at the top (after 2979 steps, beyond a block of 850).
  // Block 1: step 31, factor 0.93.
  EXPECT_EQ(Sample(wave, 850), static_cast<std::int16_t>(32767 * 0.93));
  EXPECT_EQ(Sample(wave, 851), static_cast<std::int16_t>((32767 - 31) * 0.93));
  // Block 63: step 22 + 63 * 9 = 589; the level wraps: 32767 - 589 * n
  // reaches -32768 at n = 112 (clamped), then 32767 again.
  double factor = 1;
  // Repeats the subtraction step by step, since a power could round differently and shift a
  // truncated sample by one. The result is about 0.0103, so the last block peaks near 339.
  for (int k = 0; k < 63; ++k) factor = factor - factor * 0.07;
  const std::size_t b = 63 * 850;
  // 589 * 111 = 65379 gives -32612, still in range; one more step would give -33201, hence the
  // clamped value in the next check.
  EXPECT_EQ(Sample(wave, b + 111), static_cast<std::int16_t>((32767 - 589 * 111) * factor));
  EXPECT_EQ(Sample(wave, b + 112), static_cast<std::int16_t>(-32768 * factor));
  EXPECT_EQ(Sample(wave, b + 113), static_cast<std::int16_t>(32767 * factor));
}

TEST(PackNotification, ShortSettingsNameTheProgramFoldersFile) {
  EXPECT_EQ(NotificationSoundPath("", "/home/u/.config/vorn"), "/home/u/.config/vorn/vorntify.wav");
  // Four characters are too short and give the default file, while the five of a.wav are used as
  // they stand.
  EXPECT_EQ(NotificationSoundPath("a.wa", "/p"), "/p/vorntify.wav");
  EXPECT_EQ(NotificationSoundPath("a.wav", "/p"), "a.wav");
  EXPECT_EQ(NotificationSoundPath("/snd/done.wav", "/p"), "/snd/done.wav");
}

TEST(PackNotification, AMissingFileIsCreatedAnExistingOneKeptALinkNeverFollowed) {
  test::TempDir dir;
  const std::string path = dir.File("vorntify.wav");
  ASSERT_TRUE(EnsureNotificationSound(path, true));
  // The second argument chooses stereo, and the file holds exactly the bytes NotificationWave
  // makes for it.
  EXPECT_EQ(test::ReadFileBytes(path), NotificationWave(true));
  // An existing file is played as it is.
  dir.Write("own.wav", "RIFF-of-my-own");
  // The content is no valid wave, and the call still succeeds: an existing file is neither checked
  // nor replaced.
  EXPECT_TRUE(EnsureNotificationSound(dir.File("own.wav"), false));
  EXPECT_EQ(dir.Read("own.wav"), "RIFF-of-my-own");
  // A link leading nowhere: nothing is written through it.
  ASSERT_EQ(::symlink(dir.File("target.wav").c_str(), dir.File("link.wav").c_str()), 0);
  // A test that follows links would take the file for missing, and a plain create would then make
  // target.wav.
  EXPECT_FALSE(EnsureNotificationSound(dir.File("link.wav"), false));
  EXPECT_FALSE(std::filesystem::exists(dir.File("target.wav")));
  // A folder that takes no file: the caller beeps.
  EXPECT_FALSE(EnsureNotificationSound(dir.File("none/vorntify.wav"), false));
}

}  // namespace
}  // namespace vorn
