/*
 * Resolves one text file path for both directions, so that with the same mask an import reads the
 * file an export wrote. The first call picks the name and marks it in the mask. An import that
 * succeeds then brings the line memories, the undo record and the view in step with the replaced
 * lines.
 */
#include "app/manual_edit.h"

#include <sys/stat.h>

#include "app/edit_context.h"
#include "app/temp_files.h"
#include "core/host.h"
#include "core/paths.h"
#include "fontfile/code_text_file.h"

namespace vorn {

namespace {

bool HoldsNonEmptyFile(const std::string& path) {
  struct stat info {};
  // lstat looks at a symbolic link itself, not its target; a missing file counts as not held.
  return ::lstat(path.c_str(), &info) == 0 && info.st_size > 0;
}

}  // namespace

std::string CodeTextFilePath(TempFileMask& mask, const std::string& folder) {
  int bit = 0;
  // A marked name wins over a look at the disk: after an export the file is no longer empty, and
  // checking again would switch to the other name.
  if ((mask.Bits() & temp_file::CodeText1) != 0) {
    bit = temp_file::CodeText1;
  } else if ((mask.Bits() & temp_file::CodeText2) != 0) {
    bit = temp_file::CodeText2;
  } else {
    bit = HoldsNonEmptyFile(JoinPath(folder, TempFileName(temp_file::CodeText1))) ? temp_file::CodeText2
                                                                                   : temp_file::CodeText1;
    mask.Mark(bit);
  }
  return JoinPath(folder, TempFileName(bit));
}

std::string CodeTextFilePath(TempFileMask& mask, Host& host) {
  std::string error;
  const std::string folder = PrivateTempFolder(&error);
  if (folder.empty()) {
    host.MessageBox(error, mb::IconExclamation);
    return {};
  }
  return CodeTextFilePath(mask, folder);
}

bool ManualEditExport(EditContext& ctx, TempFileMask& mask) {
  if (ctx.Font.FontListing.empty()) return false;
  const std::string path = CodeTextFilePath(mask, ctx.Ui);
  if (path.empty()) return false;
  BusyScope busy(ctx.Ui);
  return WriteCodeTextFile(ctx.Font, path, ctx.Ui);
}

CodeTextImport ManualEditImport(EditContext& ctx, TempFileMask& mask) {
  FontModel& font = ctx.Font;
  if (font.FontListing.empty()) return {};
  ctx.View.SelectLine(0);
  const std::string path = CodeTextFilePath(mask, ctx.Ui);
  if (path.empty()) return {};
  BusyScope busy(ctx.Ui);
  CodeTextImport result = ImportCodeTextFile(font, path, ctx.Ui);
  if (!result.Done) return result;
  // The memories move to their new lines before the view is told to show the changed listing.
  ctx.Listing.Follow(result.LineChanges);
  ClearUndo(ctx);
  ctx.View.ListingChanged();
  ctx.View.SelectLine(0);
  return result;
}

}  // namespace vorn
