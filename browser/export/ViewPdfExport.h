// The PDF of the view on screen (list, grid or gallery): the whole content
// of the item view, thumbnails included, shrunk to the page width and split
// over pages between rows, the list's header repeated on every page. A table
// prints every column, also those scrolled out of sight. Texts stay text.
// Main thread: the view is widened and scrolled through, and put back.
#pragma once

#include "browser/export/PictureListExport.h"

class QAbstractItemView;

// Content positions (from the top of the content, in view pixels) where a
// page may end: the tops of the items. Pure.
int viewPageBreak(const std::vector<int>& itemTops, int pageStart, int pageRoom);
// Where each page starts for content `contentHeight` high, pages of
// `pageRoom`: at viewPageBreak's positions, except that a last page holding
// one item alone takes the item before it along.
std::vector<int> viewPageStarts(const std::vector<int>& itemTops, int contentHeight, int pageRoom);

Result<void> writeViewPdf(PictureInventory& inventory, const QString& path, QAbstractItemView& view, long pageSize,
                          bool portrait, const QPageSize& sharedPaper = defaultSharedPaper());
