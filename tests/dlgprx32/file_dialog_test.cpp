// The dialog jobs' QFileDialog on the offscreen platform: its settings, and
// Cancel and OK driven from inside the dialog's own event loop.
#include "dlgprx32/file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "tests/support/temp_dir.h"

namespace vorn::bridge {
namespace {

using test::TempDir;

// Creates the single QApplication that Qt widgets need before the first one is constructed; later
// calls find the instance and return. The argument variables are static because QApplication keeps
// referring to argc and argv for its whole life.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "dlgprx32_tests";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  // The platform is chosen while QApplication is being constructed, so the variable must be set
  // first. The last argument 1 overwrites a value inherited from the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication application(argc, argv);
}

// The patterns inside the parentheses at the end of a filter.
QStringList Patterns(const QString& filter) {
  // The search runs from the end because a description may hold parentheses itself, as in "(PFB)
  // (". For "X (*.A *.B)" the size is 11 and open is 2, so mid(3, 7) gives "*.A *.B" without
  // either parenthesis.
  const qsizetype open = filter.lastIndexOf('(');
  return filter.mid(open + 1, filter.size() - open - 2).split(' ', Qt::SkipEmptyParts);
}

// The converted wildcard is anchored, so a pattern must match the whole name. Matching is
// case-sensitive here: a filter that ignores case has to do so through its own patterns.
bool FilterMatches(const QString& filter, const QString& name) {
  for (const QString& pattern : Patterns(filter))
    if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
      return true;
  return false;
}

class FileDialogTest : public testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
  QString Folder() const { return QString::fromStdString(dir_.path()); }
  TempDir dir_;
};

TEST_F(FileDialogTest, OpenStartsInTheFolderWithThreeFilters) {
  QFileDialog dialog;
  ConfigureFileDialog(dialog, Job::OpenDialog, dir_.path());
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
  // An assertion, because the lines below index the list.
  ASSERT_EQ(dialog.nameFilters().size(), 3);
  EXPECT_TRUE(dialog.nameFilters()[0].startsWith("PS Type 1 Font Files (PFB) ("));
  EXPECT_TRUE(dialog.nameFilters()[1].startsWith("Font Metric Files (PFM) ("));
  EXPECT_TRUE(dialog.nameFilters()[2].startsWith("All Files ("));
  // With the details hidden, Qt answers the shown text: the description.
  EXPECT_TRUE(dialog.nameFilters()[0].startsWith(dialog.selectedNameFilter() + " ("));
  EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
  EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(Folder()).absolutePath());
  EXPECT_EQ(dialog.windowTitle(), "Open");  // the system's own title
}

TEST_F(FileDialogTest, SaveJobsStartWithFolderAndName) {
  struct Case {
    Job job;
    const char* firstFilter;
    const char* suffix;
  };
  for (const Case& c : {Case{Job::SaveFontDialog, "PS Type 1 Font Files (PFB) (", "PFB"},
                        Case{Job::SaveMetricDialog, "Font Metric Files (PFM) (", "PFM"}}) {
    SCOPED_TRACE(c.suffix);
    QFileDialog dialog;
    // Both jobs start with the same .pfb name, and it must be shown unchanged even where the
    // default suffix is PFM.
    ConfigureFileDialog(dialog, c.job, dir_.File("My Font.pfb"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    // The option would switch off the question before an existing file is overwritten, so it has
    // to stay unset.
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    ASSERT_EQ(dialog.nameFilters().size(), 2);
    EXPECT_TRUE(dialog.nameFilters()[0].startsWith(c.firstFilter));
    EXPECT_TRUE(dialog.nameFilters()[1].startsWith("All Files ("));
    EXPECT_TRUE(dialog.nameFilters()[0].startsWith(dialog.selectedNameFilter() + " ("));
    EXPECT_EQ(dialog.defaultSuffix(), c.suffix);
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(Folder()).absolutePath());
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    EXPECT_EQ(dialog.selectedFiles()[0], Folder() + "/My Font.pfb");
    EXPECT_EQ(dialog.windowTitle(), "Save As");
  }
}

TEST_F(FileDialogTest, FiltersIgnoreTheCaseOfTheExtension) {
  QFileDialog dialog;
  ConfigureFileDialog(dialog, Job::OpenDialog, "");
  const QStringList filters = dialog.nameFilters();
  for (const char* name : {"a.pfb", "A.PFB", "a.Pfb"}) {
    EXPECT_TRUE(FilterMatches(filters[0], name)) << name;
    EXPECT_FALSE(FilterMatches(filters[1], name)) << name;
    EXPECT_TRUE(FilterMatches(filters[2], name)) << name;
  }
  EXPECT_TRUE(FilterMatches(filters[1], "x.pfm"));
  // A name without a dot must match too, which a pattern such as "*.*" would not do under this
  // matcher.
  EXPECT_TRUE(FilterMatches(filters[2], "README"));
  // The fonts with the encrypted part in hexadecimal are fonts too.
  for (const char* name : {"a.pfa", "A.PFA", "a.t1", "A.T1"}) EXPECT_TRUE(FilterMatches(filters[0], name)) << name;
  // Near misses: another extension, one character too many, one too few, and a missing dot.
  for (const char* name : {"a.pfm", "a.t10", "a.pf", "at1"}) EXPECT_FALSE(FilterMatches(filters[0], name)) << name;
}

TEST_F(FileDialogTest, TheSaveFontFilterStaysPfb) {
  QFileDialog dialog;
  ConfigureFileDialog(dialog, Job::SaveFontDialog, "");
  const QString filter = dialog.nameFilters()[0];
  EXPECT_TRUE(FilterMatches(filter, "a.pfb"));
  EXPECT_FALSE(FilterMatches(filter, "a.pfa"));
  EXPECT_EQ(Patterns(filter).front(), "*.PFB");
}

// Runs the job's dialog and lets act do what the user would, once the dialog is up.
std::optional<std::string> ShowAndAct(Job job, const std::string& start, std::function<void(QFileDialog&)> act) {
  // ShowFileDialog blocks until the dialog closes, so the timer is started beforehand and fires
  // inside the dialog's event loop. Until the dialog is up the cast gives null and the next tick
  // tries again.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      // Stopped before act runs, so that act is called only once.
      poll.stop();
      act(*dialog);
    }
  });
  poll.start(5);
  return ShowFileDialog(job, start);
}

TEST_F(FileDialogTest, CancelGivesNothing) {
  for (Job job : {Job::OpenDialog, Job::SaveFontDialog, Job::SaveMetricDialog})
    EXPECT_EQ(ShowAndAct(job, dir_.path(), [](QFileDialog& d) { d.reject(); }), std::nullopt);
}

TEST_F(FileDialogTest, OkGivesTheChosenPath) {
  // The open dialog accepts existing files only, so the file has to be there before OK is driven.
  dir_.Write("Chosen Font.pfb", "x");
  EXPECT_EQ(ShowAndAct(Job::OpenDialog, dir_.path(),
                       [&](QFileDialog& d) {
                         d.selectFile(QString::fromStdString(dir_.File("Chosen Font.pfb")));
                         // accept() is protected in QFileDialog but public in QDialog. The call is
                         // virtual, so QFileDialog's own version, with its checks and default
                         // suffix, still runs.
                         static_cast<QDialog&>(d).accept();
                       }),
            dir_.File("Chosen Font.pfb"));
  // A typed name without extension gets the default one.
  EXPECT_EQ(ShowAndAct(Job::SaveFontDialog, dir_.File("New Font"), [](QFileDialog& d) { static_cast<QDialog&>(d).accept(); }),
            dir_.File("New Font.PFB"));
  EXPECT_EQ(ShowAndAct(Job::SaveMetricDialog, dir_.File("New Font"), [](QFileDialog& d) { static_cast<QDialog&>(d).accept(); }),
            dir_.File("New Font.PFM"));
}

}  // namespace
}  // namespace vorn::bridge
