// The Tools menu's font check entries and the subroutine rename's
// "Rearrange calls for subr" question, run through their keys and entries
// on a real font given a few junk subroutines.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app/ui/about_window.h"
#include "app/ui/code_box.h"
#include "app/ui/listing_model.h"
#include "app/ui/main_window.h"
#include "app/ui/progress_window.h"
#include "app/ui/qt_host.h"
#include "core/charstring_codec.h"
#include "core/font_model.h"
#include "core/host.h"
#include "core/quiet_host.h"
#include "tests/ui_support/private_folders.h"

using vorn::ui::MainWindow;

namespace {

const char* const kFont = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

struct Asked {
  std::string text;
  int style = 0;
};

std::string Encoded(std::string text) {
  vorn::QuietHost quiet;
  return vorn::EncodeCharString(text, 0, 0, quiet).Body;
}

}  // namespace

class FontCheckCommandsTest : public QObject {
  Q_OBJECT

 private:
  vorn::test::PrivateFolders folders_;
  std::vector<Asked> asked_;
  std::vector<int> answers_;

  // The font with subroutine 5, its duplicate 6 and 7 forwarding to 5;
  // /A calls 6 and 7.
  std::unique_ptr<MainWindow> Start() {
    if (!QFile::exists(QString::fromLatin1(kFont))) return nullptr;
    auto w = std::make_unique<MainWindow>();
    asked_.clear();
    answers_.clear();
    w->Host().SetMessageHandler([this](std::string_view text, int style, std::string_view) {
      asked_.push_back({std::string(text), style});
      if ((style & vorn::mb::ButtonMask) == vorn::mb::Ok || answers_.empty()) return vorn::answer::Ok;
      const int a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
    w->StartUp(std::string("\"") + kFont + "\"");
    w->About()->hide();
    vorn::FontModel& font = w->Session().Font();
    if (font.SubrCount != 5) return nullptr;
    for (const char* text : {"10 20 rlineto return", "10 20 rlineto return", "5 callsubr return"})
      if (!font.AddSubroutine(Encoded(text))) return nullptr;
    const int a = font.FindCharStringLine("/A");
    *font.BodyOfLine(a) = Encoded("0 500 hsbw 0 0 rmoveto 6 callsubr 7 callsubr endchar");
    font.FontChanged = 0;
    w->ListingData()->Reload();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    MainWindow* window = w.get();
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000)) return nullptr;
    w->Listing()->setFocus();
    w->SelectLine(a);
    return w;
  }

  static QString Status(MainWindow& w) { return w.StatusLine()->text(); }
  static std::string CurrentText(MainWindow& w) {
    return w.Session().Font().LineText(w.Session().Listing().CurrentLine);
  }

 private slots:
  void initTestCase() {
    QVERIFY(folders_.Use());
  }

  // Alt+T, F: the sizes, the duplicate and the file in an OK box; nothing changes.
  void fontInfoThroughTheMenuKeys() {
    auto w = Start();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    QVERIFY(w->Action("tools.fontInfo")->isEnabled());
    w->Action("tools.fontInfo")->trigger();
    QCOMPARE(asked_.size(), std::size_t{1});
    const std::string& text = asked_[0].text;
    QCOMPARE(asked_[0].style, vorn::mb::Ok);
    QVERIFY2(text.rfind("Subrs array size: 8 entries, ", 0) == 0, text.c_str());
    QVERIFY2(text.find("\n! Duplicated subrs: 5=6\n") != std::string::npos, text.c_str());
    QVERIFY2(text.find("\nCharStrings dict size: 855 entries, ") != std::string::npos, text.c_str());
    QVERIFY2(text.find(std::string("\n\nOutline font file: ") + kFont + "\nFont metric file: ") != std::string::npos,
             text.c_str());
    QCOMPARE(w->Session().Font().FontChanged, 0);
    QCOMPARE(CurrentText(*w), std::string("/A"));
    QVERIFY(w->Listing()->hasFocus());
  }

  // "&Check font bounding box": the unused subroutines in a Yes/No question
  // with No as default; No keeps them, and the computed box, differing from
  // the font's, goes into the code box of the selected /FontBBox line.
  void checkBoundingBoxAsksAndSuggests() {
    auto w = Start();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    vorn::FontModel& font = w->Session().Font();
    // 6 called by no one.
    *font.BodyOfLine(font.FindCharStringLine("/A")) = Encoded("0 500 hsbw 0 0 rmoveto 7 callsubr endchar");
    font.FontBBox[2] = 900;
    answers_ = {vorn::answer::No};
    w->Action("tools.checkBoundingBox")->trigger();
    QCOMPARE(asked_.size(), std::size_t{1});
    QCOMPARE(asked_[0].text, std::string("Non-empty subroutine(s) never called:\n\n6\n\n"
                                         "Do you want to remove unused subroutine(s)?"));
    QCOMPARE(asked_[0].style, vorn::mb::YesNo | vorn::mb::IconQuestion | vorn::mb::DefButton2);
    QCOMPARE(font.SubrCount, 8);
    QCOMPARE(w->Session().Listing().CurrentLine, font.FontBBoxLine);
    QCOMPARE(Status(*w), QStringLiteral("/FontBBox{-210 -299 1032 1075}readonly def"));
    QCOMPARE(w->CodeBoxWidget()->toPlainText(), QStringLiteral("/FontBBox{-210 -299 1032 1075}readonly def"));
    QCOMPARE(font.FontChanged, 0);

    // Yes blanks 6, which is not the last one: it stays as a bare return.
    asked_.clear();
    answers_ = {vorn::answer::Yes};
    w->Action("tools.checkBoundingBox")->trigger();
    QCOMPARE(asked_.size(), std::size_t{1});
    QCOMPARE(font.SubrCount, 8);
    QVERIFY(font.SubrBodies[6] == "\x0b");
    QCOMPARE(font.FontChanged, 1);
  }

  // "Remove junk &subroutines": the progress window shows while it runs, the
  // junk goes, the shown line stays the same charstring and the listing
  // keeps the keyboard; "Cancel" stops it at its next step.
  void removeJunkShowsProgressAndKeepsTheLine() {
    auto w = Start();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    vorn::FontModel& font = w->Session().Font();
    QString caption;
    bool shown = false;
    QTimer::singleShot(0, w.get(), [&] {
      shown = w->Progress()->isVisible();
      caption = w->Progress()->windowTitle();
    });
    w->Action("tools.removeJunkSubrs")->trigger();
    QVERIFY(shown);
    QCOMPARE(caption, QStringLiteral("Remove junk subroutines"));
    QVERIFY(!w->Progress()->isVisible());
    QCOMPARE(Status(*w), QStringLiteral("2 subroutines removed"));
    QCOMPARE(font.SubrCount, 6);
    QCOMPARE(font.FontChanged, 1);
    QCOMPARE(CurrentText(*w), std::string("/A"));
    QCOMPARE(w->Listing()->currentIndex().row(), w->Session().Listing().CurrentLine);
    // The offscreen platform leaves the activation with the progress
    // window; the listing is the window's focus to come back to.
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->Listing()));
    QVERIFY(!w->Host().Busy());
    QVERIFY(asked_.empty());

    // Cancel as soon as the window shows: nothing is redirected.
    w = Start();
    QVERIFY(w);
    QTimer::singleShot(0, w.get(), [&] { w->Progress()->CancelButton()->click(); });
    w->Action("tools.removeJunkSubrs")->trigger();
    QCOMPARE(Status(*w), QStringLiteral("0 subroutines removed"));
    QCOMPARE(w->Session().Font().SubrCount, 8);
    QVERIFY(!w->Progress()->isVisible());
    QVERIFY(!w->Host().AbortRequested());
    QCOMPARE(CurrentText(*w), std::string("/A"));
  }

  // Shift+F6 on a numbered subroutine line asks where its calls go: the
  // valid destinations with the first as default; an answer outside them
  // is refused, a listed one redirects the calls.
  void renameOfASubroutineRearrangesItsCalls() {
    auto w = Start();
    if (!w) QSKIP("fonts-urw-base35 is not installed");
    vorn::FontModel& font = w->Session().Font();
    std::vector<std::string> prompts, titles, defaults;
    std::vector<std::string> replies = {"3", "5"};
    w->Host().SetInputHandler([&](std::string_view prompt, std::string_view title, std::string_view def) {
      prompts.emplace_back(prompt);
      titles.emplace_back(title);
      defaults.emplace_back(def);
      std::optional<std::string> reply;
      if (!replies.empty()) {
        reply = replies.front();
        replies.erase(replies.begin());
      }
      return reply;
    });
    w->SelectLine(font.FindSubrLine(6));
    QTest::keyClick(w->Listing(), Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(titles.at(0), std::string("Rearrange calls for subr 6"));
    QCOMPARE(prompts.at(0), std::string("Valid destination(s): 5\n\nEnter destination subr:"));
    QCOMPARE(defaults.at(0), std::string("5"));
    QCOMPARE(asked_.size(), std::size_t{1});
    QCOMPARE(asked_[0].text, std::string("Invalid destination"));
    QCOMPARE(asked_[0].style, vorn::mb::Ok | vorn::mb::IconExclamation);
    QCOMPARE(font.FontChanged, 0);

    QTest::keyClick(w->Listing(), Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(Status(*w), QStringLiteral("1 replace(s) made."));
    QVERIFY(font.SubrBodies[6] == "\x0b");
    QCOMPARE(vorn::DecodeCharString(*font.BodyOfLine(font.FindCharStringLine("/A"))),
             std::string("0 500 hsbw 0 0 rmoveto 5 callsubr 7 callsubr endchar "));
    QCOMPARE(font.FontChanged, 1);

    // 4 has no twin and forwards nowhere.
    w->SelectLine(font.FindSubrLine(4));
    QTest::keyClick(w->Listing(), Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(prompts.size(), std::size_t{2});
    QCOMPARE(Status(*w), QStringLiteral("No valid destination for subr 4"));
  }
};

int RunFontCheckCommandsTest(int argc, char** argv) {
  FontCheckCommandsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "font_check_commands_test.moc"
