/*
 * Settles unsaved changes by asking the user and running the matching save callback. If both
 * change counters are set, one window covers font and metrics; otherwise the font is dealt with
 * first and the metric data after it. A Yes whose counter is still set afterwards becomes Cancel,
 * so the caller does not drop data that was not written. Exporting the encoding is the exception:
 * its return value decides.
 */
#include "app/save_check.h"

#include <string>

#include "app/app_messages.h"
#include "app/settings.h"
#include "core/app_title.h"
#include "core/font_model.h"
#include "core/host.h"
#include "metrics/metric_data.h"

namespace vorn {

namespace {

constexpr int kQuestionStyle = mb::YesNoCancel | mb::IconQuestion;  // 35

std::string Question(std::string_view statement, std::string_view request) {
  std::string text(statement);
  text += LineBreak;
  text += LineBreak;
  text += request;
  return text;
}

std::string Title(std::string_view suffix) { return std::string(AppTitle) + std::string(suffix); }

// Calling an empty std::function throws, so an unset callback counts as false here and is passed
// over in Run.
bool Has(const std::function<bool()>& f) { return f && f(); }
void Run(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

int RunSaveCheck(FontModel& font, MetricData& metrics, const Settings& settings, Host& host,
                 const SaveCheckActions& actions) {
  const bool metricData = metrics.Held();
  // With UpdatePFM on, held metric data counts as changed before the tests below, so a change to
  // the font alone also leads to the combined window.
  if (settings.Main.UpdatePFM != 0 && metricData) ++metrics.MetricsChanged;

  if (font.FontChanged != 0 && metrics.MetricsChanged != 0) {
    const int mode = save_window::FontChanged | save_window::MetricsChanged |
                     (metricData ? save_window::MetricDataExists : 0) | save_window::FromSaveCheck;
    int result = actions.ShowSaveWindow ? actions.ShowSaveWindow(mode) : answer::Cancel;
    const bool savedFont = result == answer::Yes || result == save_window::SaveFontOnly;
    const bool savedMetrics = result == answer::Yes || result == save_window::SaveMetricsOnly;
    // Only what the answer claims to have saved is checked. Answer 8 with the font still marked
    // changed becomes Cancel, but metric changes left over after answer 8 do not matter.
    if ((savedFont && font.FontChanged != 0) || (savedMetrics && metrics.MetricsChanged != 0)) result = answer::Cancel;
    return result;
  }

  int result = 0;
  if (font.FontChanged != 0) {
    if (font.FontFileName.empty()) {
      result = host.MessageBox(Question(app_msg::EncodingVectorChanged, app_msg::SaveCurrentChanges),
                               kQuestionStyle, Title(app_msg::TitleEncodingChanged));
      // The export writes a table, not the font, so the font stays marked
      // changed; only an export that did not happen keeps the data here.
      if (result == answer::Yes && !Has(actions.ExportEncoding)) result = answer::Cancel;
    } else {
      result = host.MessageBox(Question(font.FontFileName + std::string(app_msg::WasChanged),
                                        app_msg::SaveCurrentChanges),
                               kQuestionStyle, Title(app_msg::TitleFontFileChanged));
      if (result == answer::Yes) {
        Run(actions.SaveFont);
        if (font.FontChanged != 0) result = answer::Cancel;
      }
    }
    // Cancel skips the metric question, while No goes on to it.
    if (result == answer::Cancel) return result;
  }

  // The counter is read again here, after the font callback has run. If it is 0, the font's answer
  // is returned as it stands.
  if (metrics.MetricsChanged != 0) {
    if (metrics.MetricFileName.empty()) {
      result = host.MessageBox(Question(app_msg::MetricDataCreated, app_msg::SaveAPfmFile), kQuestionStyle,
                               Title(app_msg::TitleMetricDataCreated));
      if (result == answer::Yes) Run(actions.CreateMetricFile);
    } else {
      result = host.MessageBox(Question(metrics.MetricFileName + std::string(app_msg::WasChanged),
                                        app_msg::SaveCurrentChanges),
                               kQuestionStyle, Title(app_msg::TitleMetricFileChanged));
      if (result == answer::Yes) Run(actions.SaveMetricFile);
    }
    // An unset callback leaves the counter as it was, so Yes ends as Cancel here too.
    if (result == answer::Yes && metrics.MetricsChanged != 0) result = answer::Cancel;
  }
  return result;
}

}  // namespace vorn
