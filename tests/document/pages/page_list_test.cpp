/*
 * Tests inserting and deleting pages on stored records, and the PageList that mirrors the page
 * count and selection. addPage and delPage renumber the p field of records.
 * PageList::UpdatePageLst then sets the count and selection in one of four modes and asks the host
 * to show a page when the selection moves. RecordingHost stands in for the editor: it can refuse
 * to leave the page and it logs each page it is asked to show.
 */
#include "document/pages/page_list.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "document/pages/page_ops.h"
#include "document/pages/pages_fixture.h"
#include "core/lang/language_service.h"

namespace cantivo::document {
namespace {

using testing::Rec;

// DoTxttemp returns editorLetsGo to allow or refuse leaving the current page, and showPage logs
// each requested page in order.
struct RecordingHost : PageListHost {
  bool DoTxttemp() override { return editorLetsGo; }
  void showPage(int page) override { shown.push_back(page); }
  bool editorLetsGo = true;
  std::vector<int> shown;
};

class PagesTest : public testing::DocumentFixture {
 protected:
  // Adds one record per listed page number; repeating a number puts several records on that page.
  void addPages(std::initializer_list<int> pages) {
    for (int p : pages) {
      Rec r;
      r.page = p;
      r.datap = "on " + std::to_string(p);
      add(r);
    }
  }
  std::vector<std::string> pagesInKeyOrder() { return column("p"); }
};

struct PageEdit {
  const char* name;
  enum { kInsertAfter, kInsertBefore, kDelete } op;
  int current;
  int pageCount;
  bool done;
  std::vector<std::string> pages;  // `p` of the records on pages 0, 1, 2, in key order
};

class PageEditTest : public PagesTest, public ::testing::WithParamInterface<PageEdit> {};

// Records start on pages 0, 1, 1 and 2. Inserting after page c shifts records above c up by one,
// and inserting before also shifts those on c. Deleting c removes its records and shifts those
// above down. Deleting empty page 3 of 4 changes nothing yet succeeds, while a one-page document
// refuses.
TEST_P(PageEditTest, RenumbersRecords) {
  const PageEdit& c = GetParam();
  addPages({0, 1, 1, 2});
  bool done = false;
  switch (c.op) {
    case PageEdit::kInsertAfter: done = addPage(*cursor, c.current, true); break;
    case PageEdit::kInsertBefore: done = addPage(*cursor, c.current, false); break;
    case PageEdit::kDelete: done = delPage(*cursor, c.current, c.pageCount); break;
  }
  EXPECT_EQ(done, c.done);
  EXPECT_EQ(pagesInKeyOrder(), c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageEditTest,
    ::testing::Values(
        PageEdit{"AfterFirst", PageEdit::kInsertAfter, 0, 3, true, {"0", "2", "2", "3"}},
        PageEdit{"AfterLast", PageEdit::kInsertAfter, 2, 3, true, {"0", "1", "1", "2"}},
        PageEdit{"BeforeFirst", PageEdit::kInsertBefore, 0, 3, true, {"1", "2", "2", "3"}},
        PageEdit{"BeforeMiddle", PageEdit::kInsertBefore, 1, 3, true, {"0", "2", "2", "3"}},
        PageEdit{"DeleteMiddle", PageEdit::kDelete, 1, 3, true, {"0", "1"}},
        PageEdit{"DeleteFirst", PageEdit::kDelete, 0, 3, true, {"0", "0", "1"}},
        PageEdit{"DeleteEmptyLastPage", PageEdit::kDelete, 3, 4, true, {"0", "1", "1", "2"}},
        PageEdit{"DeleteOnlyPageRefused", PageEdit::kDelete, 0, 1, false, {"0", "1", "1", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ListCase {
  const char* name;
  PageList::Mode mode;
  int count, selected;  // before
  bool ok;
  int countAfter, selectedAfter;
  std::vector<int> shown;
};

class PageListModeTest : public PagesTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(PageListModeTest, RebuildsAndSelects) {
  const ListCase& c = GetParam();
  addPages({0, 3});
  PageList list;
  list.reset(c.count, c.selected);
  RecordingHost host;
  // Load counts up to the highest record page and clamps a selection past the end, 5 becoming 3,
  // then shows that page. A kept selection, or -1 becoming 0, shows nothing. The other modes
  // change the previous count by one. Deleting the last page selects the one before, and
  // insert-after selects the new page; each selection change is shown.
  EXPECT_EQ(list.UpdatePageLst(c.mode, *cursor, host), c.ok);
  EXPECT_EQ(list.count(), c.countAfter);
  EXPECT_EQ(list.CurrentPage(), c.selectedAfter);
  EXPECT_EQ(host.shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PageListModeTest,
    ::testing::Values(
        // Records on pages 0 and 3: four pages, the two between empty.
        ListCase{"LoadCountsToHighestPage", PageList::kLoad, 0, -1, true, 4, 0, {}},
        ListCase{"LoadKeepsSelection", PageList::kLoad, 6, 2, true, 4, 2, {}},
        ListCase{"LoadLimitsSelection", PageList::kLoad, 6, 5, true, 4, 3, {3}},
        ListCase{"DeleteOnlyPageRefused", PageList::kAfterDelete, 1, 0, false, 1, 0, {}},
        ListCase{"DeleteLastPageShowsOneBefore", PageList::kAfterDelete, 3, 2, true, 2, 1, {1}},
        ListCase{"DeleteMiddlePageStays", PageList::kAfterDelete, 3, 1, true, 2, 1, {}},
        ListCase{"InsertBeforeStays", PageList::kAfterInsertBefore, 2, 0, true, 3, 0, {}},
        ListCase{"InsertAfterMovesOn", PageList::kAfterInsertAfter, 2, 0, true, 3, 1, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagesTest, EmptyDocumentListsOnePage) {
  PageList list;
  RecordingHost host;
  // With no records the list still holds one page, selected as 0.
  EXPECT_TRUE(list.UpdatePageLst(PageList::kLoad, *cursor, host));
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.CurrentPage(), 0);
}

TEST_F(PagesTest, EmptyPageAddedAfterTheLastIsGoneAfterTheNextLoad) {
  addPages({0, 1});
  PageList list;
  RecordingHost host;
  list.UpdatePageLst(PageList::kLoad, *cursor, host);
  list.lstpageClick(1, host);
  ASSERT_TRUE(addPage(*cursor, list.CurrentPage(), true));
  list.UpdatePageLst(PageList::kAfterInsertAfter, *cursor, host);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.CurrentPage(), 2);
  // The page added after the last has no records, so this load counts 2 pages again and clamps
  // selection 2 to 1.
  list.UpdatePageLst(PageList::kLoad, *cursor, host);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.CurrentPage(), 1);
}

TEST_F(PagesTest, AddingBeforeTheFirstPageShowsTheNewEmptyPage) {
  addPages({0, 0, 1});
  PageList list;
  RecordingHost host;
  list.UpdatePageLst(PageList::kLoad, *cursor, host);
  ASSERT_TRUE(addPage(*cursor, 0, false));
  list.UpdatePageLst(PageList::kAfterInsertBefore, *cursor, host);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.CurrentPage(), 0);
  // Inserting before page 0 moves its records to page 1, leaving the new page 0 without records
  // while the selection stays on it.
  EXPECT_TRUE(column("p", db::Query().where("p", db::Op::kEq, 0)).empty());
}

TEST_F(PagesTest, ClickShowsAnotherPageUnlessTheEditorRefuses) {
  PageList list;
  list.reset(3, 0);
  RecordingHost host;
  // Clicking the current page shows nothing. A refusing editor keeps the selection, and once it
  // lets go page 2 is selected and shown once.
  list.lstpageClick(0, host);
  EXPECT_TRUE(host.shown.empty());
  host.editorLetsGo = false;
  list.lstpageClick(2, host);
  EXPECT_EQ(list.CurrentPage(), 0);
  host.editorLetsGo = true;
  list.lstpageClick(2, host);
  EXPECT_EQ(list.CurrentPage(), 2);
  EXPECT_EQ(host.shown, std::vector<int>{2});
}

TEST(PageCaptionTest, NumbersFromOne) {
  lang::LanguageService lang;
  lang.LoadItems({"Cap_PageNum=Page [VAL]"});
  // pageCaption puts the page number plus one in place of [VAL] in the Cap_PageNum text.
  EXPECT_EQ(pageCaption(lang, 0), "Page 1");
  EXPECT_EQ(pageCaption(lang, 11), "Page 12");
}

}  // namespace
}  // namespace cantivo::document
