#include "platform/listview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/text.h"

using platform::ListView;

namespace {

// Records every notification as a short text, in order.
struct Recorder : platform::ListViewObserver {
    std::vector<std::string> log;
    void lv_about_to_insert(long p) override { log.push_back("+?" + std::to_string(p)); }
    void lv_inserted(long p) override { log.push_back("+" + std::to_string(p)); }
    void lv_about_to_remove(long p) override { log.push_back("-?" + std::to_string(p)); }
    void lv_removed(long p) override { log.push_back("-" + std::to_string(p)); }
    void lv_about_to_reset() override { log.push_back("R?"); }
    void lv_reset() override { log.push_back("R"); }
    void lv_cell_changed(long p, int c) override {
        log.push_back("c" + std::to_string(p) + "." + std::to_string(c));
    }
    void lv_cells_changed() override { log.push_back("cells"); }
    void lv_selection_changed(long p) override { log.push_back("s" + std::to_string(p)); }
    void lv_headers_changed() override { log.push_back("h"); }
    void lv_ensure_visible(long p) override { log.push_back("v" + std::to_string(p)); }
    void lv_focus_changed(long p) override { log.push_back("f" + std::to_string(p)); }
};

std::vector<std::string> keys(const ListView& lv) {
    std::vector<std::string> r;
    for (long p = 1; p <= lv.Count(); ++p) r.push_back(lv.Key(p));
    return r;
}

} // namespace

TEST(ListView, AddFindRemoveKeepTheKeyIndexRight) {
    ListView lv;
    EXPECT_EQ(lv.Add("I0", "a"), 1);
    EXPECT_EQ(lv.Add("I1", "b"), 2);
    EXPECT_EQ(lv.Add("I2", "c"), 3);
    EXPECT_THROW(lv.Add("I1", "dup"), platform::Error);
    EXPECT_EQ(lv.Count(), 3);
    EXPECT_EQ(lv.Find("I2"), 3);
    EXPECT_THROW(lv.Find("I9"), platform::Error);
    EXPECT_EQ(lv.find_or_0("I9"), 0);

    // Removing from the middle shifts the rows after it.
    lv.Remove("I0");
    EXPECT_EQ(lv.Find("I1"), 1);
    EXPECT_EQ(lv.Find("I2"), 2);
    EXPECT_EQ(lv.find_or_0("I0"), 0);
    lv.Remove(2L);
    EXPECT_EQ(keys(lv), std::vector<std::string>{"I1"});
    EXPECT_THROW(lv.Remove(5L), platform::Error);
    EXPECT_THROW(lv.Remove("I2"), platform::Error);
    // A removed key may be added again.
    EXPECT_EQ(lv.Add("I2", "c"), 2);
    lv.Clear();
    EXPECT_EQ(lv.Count(), 0);
    EXPECT_EQ(lv.find_or_0("I1"), 0);
}

TEST(ListView, CellsTooltipsAndMarks) {
    ListView lv;
    lv.set_column_count(8);
    lv.Add("k", "text");
    lv.set_tooltip(1, "tip");
    lv.set_sub_item(1, 7, "key");
    lv.set_sub_tooltip(1, 3, "t3");
    EXPECT_EQ(lv.Text(1), "text");
    EXPECT_EQ(lv.ToolTip(1), "tip");
    EXPECT_EQ(lv.SubItem(1, 7), "key");
    EXPECT_EQ(lv.SubItem(1, 3), "");
    EXPECT_EQ(lv.SubToolTip(1, 3), "t3");
    EXPECT_EQ(lv.SubItem(1, 5), "");
    EXPECT_THROW(lv.Text(2), platform::Error);
    EXPECT_THROW(lv.Text(0), platform::Error);

    EXPECT_FALSE(lv.Selected(1));
    lv.set_selected(1, true);
    EXPECT_TRUE(lv.Selected(1));
    EXPECT_EQ(lv.selected_count(), 1);

    lv.set_header_text(8, "hidden");
    lv.set_header_width(8, 0);
    EXPECT_EQ(lv.header(8).text, "hidden");
    EXPECT_EQ(lv.header(8).width, 0);
    EXPECT_THROW(lv.header(9), platform::Error);
    EXPECT_THROW(lv.set_header_text(0, "x"), platform::Error);
}

TEST(ListView, SortIgnoresCaseUsesCodePageOrderAndIsStable) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> rows; // key, column text
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // letter case ignored; equal texts keep their order
        {{{"a", "b"}, {"b", "A"}, {"c", "a"}, {"d", "B"}}, {"b", "c", "a", "d"}},
        // digits padded compare as numbers; blank before digits
        {{{"a", "000120"}, {"b", "000012"}, {"c", " x"}}, {"c", "b", "a"}},
        // the marked prefix "* " before the middle dot (code 183); codes above 127 after ASCII
        {{{"a", "\xB7 A"}, {"b", "* Z"}, {"c", "Z"}, {"d", "\xE9"}}, {"b", "c", "a", "d"}},
        // accented letters compare by their upper-case code
        {{{"a", "\xE9"}, {"b", "\xC9"}, {"c", "\xC8"}}, {"c", "a", "b"}},
        // a row without the column sorts as empty text, first
        {{{"a", "x"}, {"b", ""}}, {"b", "a"}},
    };
    for (const Case& c : cases) {
        ListView lv;
        for (const auto& [k, t] : c.rows) {
            long p = lv.Add(k, "row " + k);
            if (!t.empty()) lv.set_sub_item(p, 7, t);
        }
        lv.sort_by(7);
        EXPECT_EQ(keys(lv), c.expected);
        // Lookups by key work after the reorder.
        for (long p = 1; p <= lv.Count(); ++p) EXPECT_EQ(lv.Find(lv.Key(p)), p);
    }
}

// Texts that share long beginnings, differ only in length or after the eighth character, hold
// codes above 127 or a zero byte, and repeat: the order is that of a stable sort comparing
// upper-cased texts code unit by code unit.
TEST(ListView, SortMatchesAStableSortOfTheUpperCasedTexts) {
    const std::vector<std::string> parts = {"", "a", "A", "ab", "abcdefgh", "ABCDEFGHI", "abcdefghij",
                                            "\xE9", "\xC9z", std::string("ab\0c", 4), "zz", "b"};
    unsigned seed = 99;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    ListView lv;
    std::vector<std::pair<std::string, std::string>> rows; // upper-cased text, key
    for (int i = 0; i < 700; ++i) {
        std::string t = parts[next(static_cast<unsigned>(parts.size()))];
        if (next(2) == 0) t += parts[next(static_cast<unsigned>(parts.size()))];
        const std::string key = "R" + std::to_string(i);
        const long p = lv.Add(key, "");
        lv.set_sub_item(p, 3, t);
        rows.emplace_back(platform::UCase(t), key);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                            [](char p, char q) {
                                                return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
                                            });
    });
    lv.sort_by(3);
    ASSERT_EQ(lv.Count(), static_cast<long>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(lv.Key(static_cast<long>(i) + 1), rows[i].second) << i;
}

// Long lists are sorted in runs on several threads and merged; the order must be the one a
// stable sort gives, with many equal texts and texts equal in their first 24 characters,
// for an odd and an even number of runs (one count a test), with the rows still found by key
// and marks and focus moved with them.
class LangeListe : public ::testing::TestWithParam<size_t> {};

TEST_P(LangeListe, LongListSortsAsAStableSortOfTheUpperCasedTexts) {
    const std::vector<std::string> parts = {"", "a", "B", "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                            "\xE9", "\xC9", "7", "zz"};
    const size_t count = GetParam();
    unsigned seed = 7;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    ListView lv;
    lv.set_cell_source(2, [](const std::string& key, int, int column, platform::ListCell& out) {
        out.text = column == 0 ? key : "";
    });
    struct Expected {
        std::string upper, key;
        bool marked;
    };
    std::vector<Expected> rows;
    rows.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::string t = parts[next(static_cast<unsigned>(parts.size()))];
        t += parts[next(static_cast<unsigned>(parts.size()))];
        const std::string key = "R" + std::to_string(i);
        const long p = lv.add_computed(key, 0);
        lv.set_sub_item(p, 2, t);
        const bool marked = next(3) == 0;
        lv.set_selected(p, marked);
        rows.push_back({platform::UCase(t), key, marked});
    }
    lv.set_focus(static_cast<long>(count / 2));
    const std::string focus_key = rows[count / 2 - 1].key;
    // The stable order of the rows by their upper-cased texts as unsigned code units
    // (memcmp compares so), the shorter first, sorted as indexes rather than moving the
    // texts about.
    std::vector<uint32_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&rows](uint32_t a, uint32_t b) {
        const std::string& x = rows[a].upper;
        const std::string& y = rows[b].upper;
        const int c = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
        return c != 0 ? c < 0 : x.size() < y.size();
    });
    lv.sort_by(2);
    ASSERT_EQ(lv.Count(), static_cast<long>(count));
    // The first place where the key, the mark or the lookup by key differs.
    size_t key_falsch = count, mark_falsch = count, find_falsch = count;
    for (size_t i = 0; i < count; ++i) {
        const Expected& e = rows[order[i]];
        const long pos = static_cast<long>(i) + 1;
        if (key_falsch == count && lv.Key(pos) != e.key) key_falsch = i;
        if (mark_falsch == count && lv.Selected(pos) != e.marked) mark_falsch = i;
        if (find_falsch == count && lv.find_or_0(e.key) != pos) find_falsch = i;
    }
    EXPECT_EQ(key_falsch, count) << count << " rows";
    EXPECT_EQ(mark_falsch, count) << count << " rows";
    EXPECT_EQ(find_falsch, count) << count << " rows";
    EXPECT_EQ(lv.Key(lv.focus()), focus_key);
}

INSTANTIATE_TEST_SUITE_P(ListView, LangeListe, ::testing::Values(size_t{5} * 32768 + 101, size_t{8} * 32768 + 777));

TEST(ListView, FocusAndEditingFollowTheirRowThroughSorts) {
    ListView lv;
    lv.Add("x", "b");
    lv.Add("y", "a");
    lv.set_focus(1);
    lv.set_editing(1);
    lv.sort_by(0);
    EXPECT_EQ(lv.Key(2), "x");
    EXPECT_EQ(lv.focus(), 2);
    EXPECT_EQ(lv.editing(), 2);
    lv.Remove("x");
    EXPECT_EQ(lv.focus(), 0);
    EXPECT_EQ(lv.editing(), 0);
    lv.EnsureVisible(1);
    EXPECT_EQ(lv.last_ensure_visible(), "y");
    EXPECT_THROW(lv.EnsureVisible(3), platform::Error);
}

TEST(ListView, ObserversSeeChangesBracketed) {
    ListView lv;
    Recorder r;
    lv.add_observer(&r);
    lv.Add("a", "1");
    lv.set_sub_item(1, 2, "s");
    lv.set_selected(1, true);
    lv.set_selected(1, true); // no change, no notification
    lv.EnsureVisible(1);
    lv.sort_by(0);
    lv.Remove(1L);
    lv.remove_observer(&r);
    lv.Add("b", "2");
    EXPECT_EQ(r.log, (std::vector<std::string>{"+?1", "+1", "c1.2", "s1", "v1", "R?", "R", "-?1",
                                               "-1"}));
}

TEST(ListView, ManyRowsKeepKeyLookupsRightAfterSortsAndRemovals) {
    ListView lv;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        long p = lv.Add("I" + std::to_string(i), "");
        lv.set_sub_item(p, 7, std::to_string((i * 7919) % n));
    }
    lv.sort_by(7);
    for (int i = 0; i < n; i += 3) lv.Remove("I" + std::to_string(i));
    for (long p = 1; p <= lv.Count(); ++p) ASSERT_EQ(lv.Find(lv.Key(p)), p);
    for (int i = 0; i < n; i += 3) EXPECT_EQ(lv.find_or_0("I" + std::to_string(i)), 0);
}

TEST(ListView, CellsCopiedFromTheSameRowStayIntact) {
    // Writing a cell beyond the row's last one grows the row; texts taken from the row itself
    // must survive that.
    ListView lv;
    lv.Add("k", "name");
    lv.set_tooltip(1, "tip");
    lv.set_sub_item(1, 7, lv.Text(1));
    lv.set_sub_tooltip(1, 6, lv.ToolTip(1));
    lv.set_cell(1, 5, lv.SubItem(1, 7), lv.SubToolTip(1, 6));
    EXPECT_EQ(lv.SubItem(1, 7), "name");
    EXPECT_EQ(lv.SubToolTip(1, 6), "tip");
    EXPECT_EQ(lv.cell(1, 5).text, "name");
    EXPECT_EQ(lv.cell(1, 5).tooltip, "tip");
}

// Removals in the middle, appends, marks, focus and sorts mixed at random, checked after
// every step against a plain vector of rows: positions, keys, texts, marks and the focused
// row must be exactly those of a list that shifts its rows on every removal.
TEST(ListView, MixedRemovalsAndAppendsMatchAPlainRowVector) {
    struct Plain {
        std::string key, text;
        bool selected = false;
    };
    struct Pattern {
        const char* what;
        int removes_per_add; // removals in the middle for each append
        int sort_every;      // a sort after this many steps (0 never)
    };
    const Pattern patterns[] = {
        {"replace in place", 1, 0},
        {"shrink to nearly empty", 3, 0},
        {"sorts between removals", 1, 97},
    };
    for (const Pattern& pat : patterns) {
        ListView lv;
        std::vector<Plain> plain;
        std::string focus;
        unsigned seed = 12345;
        auto next = [&seed](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        int made = 0;
        auto append = [&] {
            const std::string key = "K" + std::to_string(made);
            const std::string text = std::to_string((made * 7919) % 1000);
            ++made;
            ASSERT_EQ(lv.Add(key, text), static_cast<long>(plain.size()) + 1) << pat.what;
            plain.push_back({key, text, false});
        };
        for (int i = 0; i < 600; ++i) append();
        for (int step = 1; step <= 1500; ++step) {
            for (int k = 0; k < pat.removes_per_add && !plain.empty(); ++k) {
                const long pos = static_cast<long>(next(static_cast<unsigned>(plain.size()))) + 1;
                ASSERT_EQ(lv.Key(pos), plain[pos - 1].key) << pat.what << " step " << step;
                if (k % 2 == 0) {
                    lv.Remove(pos);
                } else {
                    lv.Remove(plain[pos - 1].key);
                }
                if (plain[pos - 1].key == focus) focus.clear();
                plain.erase(plain.begin() + (pos - 1));
            }
            if (pat.removes_per_add < 3 || step % 4 == 0) append();
            if (!plain.empty()) {
                const long pos = static_cast<long>(next(static_cast<unsigned>(plain.size()))) + 1;
                const bool sel = next(2) == 1;
                lv.set_selected(pos, sel);
                plain[pos - 1].selected = sel;
                if (step % 5 == 0) {
                    lv.set_focus(pos);
                    focus = plain[pos - 1].key;
                }
            }
            if (pat.sort_every > 0 && step % pat.sort_every == 0) {
                lv.sort_by(0);
                std::stable_sort(plain.begin(), plain.end(),
                                 [](const Plain& a, const Plain& b) { return a.text < b.text; });
            }
            ASSERT_EQ(lv.Count(), static_cast<long>(plain.size())) << pat.what;
            const long probe = plain.empty() ? 0 : static_cast<long>(next(static_cast<unsigned>(plain.size()))) + 1;
            if (probe > 0) {
                EXPECT_EQ(lv.Find(plain[probe - 1].key), probe) << pat.what << " step " << step;
                EXPECT_EQ(lv.Text(probe), plain[probe - 1].text) << pat.what;
            }
        }
        long marked = 0;
        for (size_t p = 0; p < plain.size(); ++p) {
            const long pos = static_cast<long>(p) + 1;
            ASSERT_EQ(lv.Key(pos), plain[p].key) << pat.what;
            EXPECT_EQ(lv.Find(plain[p].key), pos) << pat.what;
            EXPECT_EQ(lv.Text(pos), plain[p].text) << pat.what;
            EXPECT_EQ(lv.Selected(pos), plain[p].selected) << pat.what;
            if (plain[p].selected) ++marked;
            if (plain[p].key == focus) EXPECT_EQ(lv.focus(), pos) << pat.what;
        }
        if (focus.empty()) EXPECT_EQ(lv.focus(), 0) << pat.what;
        EXPECT_EQ(lv.selected_count(), marked) << pat.what;
        EXPECT_EQ(lv.find_or_0("K0"), 0) << pat.what; // long removed in every pattern
        // Every removed key is gone from the key index; a live key cannot be added twice.
        std::vector<bool> live(static_cast<size_t>(made), false);
        for (const Plain& r : plain) live[static_cast<size_t>(std::stoi(r.key.substr(1)))] = true;
        for (int k = 0; k < made; ++k)
            if (!live[static_cast<size_t>(k)]) EXPECT_EQ(lv.find_or_0("K" + std::to_string(k)), 0) << pat.what;
        if (!plain.empty()) EXPECT_THROW(lv.Add(plain.front().key, ""), platform::Error) << pat.what;
    }
}

namespace {

// Rows whose first columns the list makes from their key when they are read.
TEST(ListViewComputed, CellsComeFromTheSourceUntilOneIsSet) {
    platform::ListView lv;
    lv.set_column_count(3);
    int made = 0;
    lv.set_cell_source(2, [&made](const std::string& key, int tag, int column, platform::ListCell& out) {
        ++made;
        out.text = key + ":" + std::to_string(column) + ":" + std::to_string(tag);
        out.tooltip = "tip " + out.text;
    });
    const long b = lv.add_computed("b", 1);
    const long a = lv.add_computed("a", 0);
    lv.set_sub_item(a, 2, "2");
    lv.set_sub_item(b, 2, "1");
    EXPECT_EQ(made, 0) << "nothing is made before it is read";
    EXPECT_EQ(lv.Text(b), "b:0:1");
    EXPECT_EQ(lv.SubToolTip(a, 1), "tip a:1:0");
    EXPECT_EQ(lv.SubItem(a, 2), "2") << "columns after the computed ones are stored";
    EXPECT_TRUE(lv.computed_cell(a, 1));
    EXPECT_FALSE(lv.computed_cell(a, 2));

    // Sorting by a computed or a stored column.
    lv.sort_by(0);
    EXPECT_EQ(lv.Key(1), "a");
    lv.sort_by(2);
    EXPECT_EQ(lv.Key(1), "b");

    // Setting a computed cell stores the row's cells; the others keep their texts.
    lv.set_text(lv.Find("a"), "typed");
    const long pa = lv.Find("a");
    EXPECT_FALSE(lv.computed_cell(pa, 1));
    EXPECT_EQ(lv.Text(pa), "typed");
    EXPECT_EQ(lv.SubItem(pa, 1), "a:1:0");
    EXPECT_EQ(lv.SubItem(pa, 2), "2");

    // A copy under another key keeps the kind, the tag, the stored cells and the mark.
    lv.set_selected(lv.Find("b"), true);
    const long c = lv.add_like("c", lv.row(lv.Find("b")));
    EXPECT_TRUE(lv.computed_cell(c, 0));
    EXPECT_EQ(lv.Text(c), "c:0:1");
    EXPECT_EQ(lv.SubItem(c, 2), "1");
    EXPECT_TRUE(lv.Selected(c));
    EXPECT_THROW(lv.add_computed("c", 0), platform::Error);
}

TEST(ListView, ShortTextsKeepTheirTextInPlaceAndOnTheHeap) {
    const std::string kurz = "Thirty-one characters in place!"; // as many as fit in place
    const std::string lang = kurz + "!";
    for (const std::string& t : {std::string(), std::string("x"), kurz, lang, std::string(300, 'y')}) {
        platform::ShortText a;
        a.assign(t);
        EXPECT_EQ(a.view(), t);
        EXPECT_EQ(a.empty(), t.empty());
        platform::ShortText b = a;          // copy
        platform::ShortText c = std::move(a); // move leaves the source empty
        EXPECT_EQ(b.view(), t);
        EXPECT_EQ(c.view(), t);
        EXPECT_TRUE(a.empty());
        // Each size to each other size, also from its own text.
        for (const std::string& u : {std::string(), kurz, lang}) {
            platform::ShortText d = c;
            d.assign(u);
            EXPECT_EQ(d.view(), u);
            d.assign(d.view().substr(d.view().size() / 2));
            EXPECT_EQ(d.view(), u.substr(u.size() / 2));
            d = b;
            EXPECT_EQ(d.view(), t);
            d = platform::ShortText();
            EXPECT_TRUE(d.empty());
        }
    }
}

TEST(ListView, AComputedRowsOneStoredTextReadsAsACellAndSpillsWhenMoreIsStored) {
    platform::ListView lv;
    lv.set_column_count(4);
    lv.set_cell_source(2, [](const std::string& key, int, int column, platform::ListCell& out) {
        out.text = key + std::to_string(column);
    });
    const std::string lang(40, 'k');
    const long a = lv.add_computed("a", 0);
    lv.set_sub_item(a, 2, lang);
    EXPECT_EQ(lv.SubItem(a, 2), lang);
    EXPECT_EQ(lv.SubToolTip(a, 2), "");
    EXPECT_EQ(lv.SubItem(a, 3), "");
    lv.set_sub_item(a, 2, "short");
    EXPECT_EQ(lv.SubItem(a, 2), "short");
    // A tooltip or a later column: the cells are stored as cells, the text kept.
    lv.set_sub_tooltip(a, 2, "tip");
    EXPECT_EQ(lv.SubItem(a, 2), "short");
    EXPECT_EQ(lv.SubToolTip(a, 2), "tip");
    const long b = lv.add_computed("b", 0);
    lv.set_sub_item(b, 2, "two");
    lv.set_sub_item(b, 3, "three");
    EXPECT_EQ(lv.SubItem(b, 2), "two");
    EXPECT_EQ(lv.SubItem(b, 3), "three");
    // Copied, sorted by it and made stored, the text stays.
    const long c = lv.add_computed("c", 0);
    lv.set_sub_item(c, 2, "a-first");
    const long d = lv.add_like("d", lv.row(c));
    EXPECT_EQ(lv.SubItem(d, 2), "a-first");
    lv.sort_by(2);
    EXPECT_EQ(keys(lv), (std::vector<std::string>{"c", "d", "a", "b"}));
    lv.set_text(lv.Find("d"), "typed");
    EXPECT_EQ(lv.SubItem(lv.Find("d"), 2), "a-first");
    EXPECT_EQ(lv.SubItem(lv.Find("d"), 1), "d1");
    lv.set_cell_source(2, nullptr);
    EXPECT_EQ(lv.SubItem(lv.Find("c"), 2), "a-first");
    EXPECT_EQ(lv.Text(lv.Find("c")), "c0");
}

TEST(ListView, HeldRowNoticesComeAsOneResetAroundTheChanges) {
    platform::ListView lv;
    lv.set_column_count(2);
    lv.Add("a", "1");
    lv.Add("b", "2");
    Recorder rec;
    lv.add_observer(&rec);
    {
        platform::ListView::RowNoticesHeld outer(lv);
        EXPECT_EQ(rec.log, std::vector<std::string>{"R?"}) << "the reset is announced before any change";
        {
            platform::ListView::RowNoticesHeld inner(lv);
            lv.Remove("a");
            lv.Add("a", "1b");
            lv.set_selected(lv.Find("a"), true);
            platform::ListView::CellNoticesHeld zellen(lv);
            lv.set_text(1, "x");
        }
        EXPECT_EQ(rec.log.size(), 1u) << "nothing more before the last one ends";
    }
    EXPECT_EQ(rec.log, (std::vector<std::string>{"R?", "R"}));
    EXPECT_EQ(keys(lv), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(lv.Selected(2));
    // Afterwards single changes are told again.
    rec.log.clear();
    lv.set_selected(1, true);
    EXPECT_EQ(rec.log, std::vector<std::string>{"s1"});
    lv.remove_observer(&rec);
}

TEST(ListView, HeldCellNoticesComeAsOneAtTheEnd) {
    platform::ListView lv;
    lv.set_column_count(2);
    lv.Add("a", "1");
    lv.Add("b", "2");
    Recorder rec;
    lv.add_observer(&rec);
    {
        platform::ListView::CellNoticesHeld outer(lv);
        {
            platform::ListView::CellNoticesHeld inner(lv);
            lv.set_text(1, "x");
            lv.set_sub_item(2, 1, "y");
        }
        EXPECT_TRUE(rec.log.empty()) << "nothing before the last one ends";
        lv.set_selected(1, true); // marks are told as before
    }
    EXPECT_EQ(rec.log, (std::vector<std::string>{"s1", "cells"}));
    rec.log.clear();
    { platform::ListView::CellNoticesHeld nothing(lv); }
    EXPECT_TRUE(rec.log.empty()) << "no change, no notice";
    lv.set_text(2, "z");
    EXPECT_EQ(rec.log, (std::vector<std::string>{"c2.0"}));
    EXPECT_EQ(lv.Text(1), "x");
    EXPECT_EQ(lv.SubItem(2, 1), "y");
    lv.remove_observer(&rec);
}

} // namespace
