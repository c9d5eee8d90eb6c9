// Metric data for a font that has no PFM file: an image in the standard
// layout built from the font itself, and the copyright texts found in the
// font's clear-text header.
#pragma once

#include <string>
#include <vector>

namespace vorn {

class FontModel;
class Host;
class MetricData;

// The copyright texts of the font's header (the lines before the first
// "/Subrs" line): a /Notice string (its escapes read: \050 is "("), or a line (without a leading "%")
// beginning with "copyright", "\251" (or the sign's Latin-1 byte itself)
// or "(c)" in any case; ten at most.
// Returns the longest (the first of equal ones) cut to 59 characters. With
// list given, every text, cut to 59 characters and trimmed, is appended to
// it, except one that equals the entry before it.
std::string FindCopyrightNotice(const FontModel& font, std::vector<std::string>* list = nullptr);

// Builds data.PfmImage from the open font: the standard header values, the
// face (the first 31 characters of FontNameText) and PostScript names, the
// copyright notice, the heights of H, x, d and p from their bounding boxes,
// and zero widths for codes 32 to 255 (a save computes them). The kern
// lists are emptied, the metric file stays unnamed, MetricsChanged is 0.
// False, with no metric data, for a font without a FontName: a PFM with an
// empty face name is no PFM a reader takes.
bool CreateMetricData(MetricData& data, const FontModel& font, Host& host);

}  // namespace vorn
