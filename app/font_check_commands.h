// The Tools menu's font check commands on the open font: "&Font info",
// "&Check font bounding box", "Remove junk &subroutines", and the
// subroutine rename's "Rearrange calls for subr" question.
#pragma once

#include <string>

#include "app/edit_context.h"
#include "pack/bbox_check.h"
#include "pack/font_info.h"
#include "pack/junk_subroutines.h"

namespace vorn {

// What Font info says of the metric data held beside the font.
FontInfoMetrics FontInfoMetricsOf(const MetricData& metrics);
// "&Font info": the message box; returns its text (empty when no font is open).
std::string FontInfoCommand(EditContext& ctx);
// "&Check font bounding box": the suggestion goes into the code box of the
// /FontBBox line it selects, for "&Change" to apply.
BoundingBoxCheck CheckBoundingBoxCommand(EditContext& ctx);
// "Remove junk &subroutines".
JunkRemoval RemoveJunkCommand(EditContext& ctx);

// The destinations the question offers for subroutine s: the other
// subroutines with s's body, and the one s forwards to, in order.
std::vector<int> RearrangeDestinations(const FontModel& font, int s);
// The "Rearrange calls for subr" question for the subroutine line line.
void RearrangeCallsQuestion(EditContext& ctx, int line);

}  // namespace vorn
