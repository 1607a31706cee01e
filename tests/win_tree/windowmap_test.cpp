// The flat store of window records that a walk's snapshot is made of: the
// same answers as a hash map through any mix of additions and erasures,
// and records that stay where they are while the store grows.
#include "win/windowmap.h"

#include <gtest/gtest.h>
#include <random>
#include <unordered_map>

using pm::win::WindowMap;
using pm::x11::WindowData;
using pm::x11::Xid;

namespace {

// The ids of a few X clients: a client's base in the high bits and a small
// counter, as the server hands them out, so that many share their low bits.
Xid IdOf(unsigned client, unsigned n) {
    return Xid((client + 1) << 21 | n);
}

void ExpectSame(const WindowMap& m, const std::unordered_map<Xid, int>& model, unsigned clients,
                unsigned perClient) {
    ASSERT_EQ(m.size(), model.size());
    for (unsigned c = 0; c < clients; ++c)
        for (unsigned n = 0; n < perClient; ++n) {
            Xid id = IdOf(c, n);
            auto want = model.find(id);
            auto got = m.find(id);
            ASSERT_EQ(got != m.end(), want != model.end()) << std::hex << id;
            if (want != model.end()) {
                ASSERT_EQ(got->second.x, want->second) << std::hex << id;
            }
        }
    size_t seen = 0;
    for (const auto& [id, d] : m) {
        ++seen;
        auto want = model.find(id);
        ASSERT_NE(want, model.end()) << "an erased record is still walked over";
        EXPECT_EQ(d.x, want->second);
    }
    EXPECT_EQ(seen, model.size());
}

} // namespace

TEST(WindowMap, AnswersAsAHashMapThroughAdditionsAndErasures) {
    // Rounds of growth with erasures in between, then erasing most of it.
    struct Case {
        unsigned clients, perClient, ops;
        int erasePercent;
    };
    const Case cases[] = {{1, 40, 200, 30}, {3, 2000, 20000, 20}, {12, 500, 30000, 60}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.clients << " clients, " << k.perClient << " ids");
        std::mt19937 rng(k.clients * 7919 + k.perClient);
        WindowMap m;
        std::unordered_map<Xid, int> model;
        for (unsigned i = 0; i < k.ops; ++i) {
            Xid id = IdOf(rng() % k.clients, rng() % k.perClient);
            if (int(rng() % 100) < k.erasePercent) {
                EXPECT_EQ(m.erase(id), model.erase(id));
            } else if (rng() % 2) {
                m[id].x = int(i);
                model[id] = int(i);
            } else {
                WindowData d;
                d.x = int(i);
                bool added = m.emplace(id, std::move(d)).second;
                EXPECT_EQ(added, model.emplace(id, int(i)).second);
            }
        }
        ExpectSame(m, model, k.clients, k.perClient);
        for (auto it = model.begin(); it != model.end();)
            if (rng() % 10 < 8) {
                EXPECT_EQ(m.erase(it->first), 1u);
                it = model.erase(it);
            } else {
                ++it;
            }
        ExpectSame(m, model, k.clients, k.perClient);
    }
}

TEST(WindowMap, RecordsStayWhereTheyAreWhileItGrows) {
    WindowMap m;
    std::vector<std::pair<Xid, WindowData*>> kept;
    for (unsigned n = 0; n < 20000; ++n) {
        WindowData& d = m[IdOf(n % 5, n)];
        d.x = int(n);
        if (n % 97 == 0)
            kept.push_back({IdOf(n % 5, n), &d});
    }
    for (auto& [id, d] : kept) {
        EXPECT_EQ(&m.find(id)->second, d);
        EXPECT_EQ(&m[id], d);
    }
    EXPECT_EQ(m.count(0), 0u); // no window has id 0
    EXPECT_EQ(m.erase(0), 0u);
}

// The window last found is found again at once; once erased it is gone,
// and a map moved from is empty while the one moved to answers.
TEST(WindowMap, TheLastFoundIsForgottenWithItsRecordAndLeavesWithAMove) {
    WindowMap m;
    for (unsigned n = 0; n < 100; ++n)
        m[IdOf(1, n)].x = int(n);
    Xid id = IdOf(1, 42);
    ASSERT_NE(m.find(id), m.end());
    EXPECT_EQ(m.find(id)->second.x, 42);
    EXPECT_EQ(m.erase(id), 1u);
    EXPECT_EQ(m.find(id), m.end());
    EXPECT_EQ(m.Position(id), WindowMap::npos);
    m[id].x = 7; // back, in a place of its own
    EXPECT_EQ(m.find(id)->second.x, 7);

    Xid other = IdOf(1, 5);
    EXPECT_EQ(m.find(other)->second.x, 5);
    WindowMap moved(std::move(m));
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.find(other), m.end());
    EXPECT_EQ(m.begin(), m.end());
    EXPECT_EQ(moved.find(other)->second.x, 5);
    EXPECT_EQ(moved.size(), 100u);
    m = std::move(moved);
    EXPECT_EQ(m.find(id)->second.x, 7);
    EXPECT_EQ(moved.find(id), moved.end());
}
