#include "core/font_model.h"

namespace vorn {

FontModel::FontModel() { ResetForRead(); }

void FontModel::ResetForRead() {}

}  // namespace vorn
