// The window tests: each test class runs in turn in one application.
#include <QApplication>
#include <QTest>

// Builds one QApplication, then calls the test runners declared here one after another with the
// same arguments and adds up their results, so a class with failures does not keep the later ones
// from running.
int RunMainWindowTest(int argc, char** argv);
int RunMenusKeysTest(int argc, char** argv);
int RunEditCommandsTest(int argc, char** argv);
int RunWindowFocusTest(int argc, char** argv);
int RunCodeCommandsTest(int argc, char** argv);
int RunFontCheckCommandsTest(int argc, char** argv);
int RunKernEditorTest(int argc, char** argv);
int RunPackCommandTest(int argc, char** argv);

int main(int argc, char** argv) {
  // Widgets need a live application object, so it comes before the first runner.
  QApplication app(argc, argv);
  QTEST_SET_MAIN_SOURCE_PATH
  int failed = 0;
  failed += RunMainWindowTest(argc, argv);
  failed += RunMenusKeysTest(argc, argv);
  failed += RunEditCommandsTest(argc, argv);
  failed += RunWindowFocusTest(argc, argv);
  failed += RunCodeCommandsTest(argc, argv);
  failed += RunFontCheckCommandsTest(argc, argv);
  failed += RunKernEditorTest(argc, argv);
  failed += RunPackCommandTest(argc, argv);
  return failed;
}
