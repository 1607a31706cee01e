// The stream of asks a walk's snapshot is read with: asks sent while the
// answers of earlier ones are taken come back in order and say what a
// batch of the same asks says, also about a window that went before its
// ask was sent, with the processes' questions in between.
#include "x11/xconn.h"
#include "xserver.h"

#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>
#include <xcb/xcb.h>

using pm::x11::Connection;
using pm::x11::WindowData;
using pm::x11::Xid;

namespace {

// A plain X client's windows, with the properties a foreign window has.
class RawClient {
  public:
    RawClient() : c_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~RawClient() { xcb_disconnect(c_); }
    xcb_window_t Make(xcb_window_t parent, int x, int y, int w, int h, const char* name,
                      const char* cls = nullptr) {
        xcb_window_t id = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, id, parent ? parent : root_, int16_t(x),
                          int16_t(y), uint16_t(w), uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        if (name)
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                uint32_t(strlen(name)), name);
        if (cls) // instance and class, each ended by a NUL
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                                8, uint32_t(strlen(cls) + 1 + strlen(cls) + 1),
                                (std::string(cls) + '\0' + cls + '\0').c_str());
        return id;
    }
    void Map(xcb_window_t w) { xcb_map_window(c_, w); }
    void Destroy(xcb_window_t w) { xcb_destroy_window(c_, w); }
    // Until the server has done all this client asked.
    void Sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

constexpr unsigned kStructure = pm::x11::WantTree | pm::x11::WantAttrs | pm::x11::WantGeom |
                                pm::x11::WantForeignList | pm::x11::WantClientPid;

void ExpectSameWindow(const WindowData& got, const WindowData& want) {
    SCOPED_TRACE(testing::Message() << std::hex << want.id);
    EXPECT_EQ(got.exists, want.exists);
    EXPECT_EQ(got.parent, want.parent);
    EXPECT_EQ(got.children, want.children);
    EXPECT_EQ(got.mapped, want.mapped);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
    EXPECT_EQ(got.foreignProps, want.foreignProps);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.wmClass, want.wmClass);
}

TEST(Stream, AsksSentFromTheAnswersComeBackInOrderAsABatchTellsThem) {
    pmtest::TestDisplay();
    RawClient x;
    xcb_window_t top = x.Make(0, 10, 20, 300, 200, "top", "Topper");
    xcb_window_t left = x.Make(top, 1, 2, 100, 50, "left");
    xcb_window_t right = x.Make(top, 150, 2, 100, 60, nullptr, "Righty");
    xcb_window_t leaf = x.Make(left, 3, 4, 10, 11, "leaf of left");
    xcb_window_t gone = x.Make(top, 5, 5, 20, 20, "gone");
    x.Map(left);
    x.Map(top);
    x.Sync();
    auto conn = Connection::Open();
    ASSERT_TRUE(conn);

    // A walk from the top: each window's properties and children asked as
    // soon as its structure is in; the window `gone` goes after the top's
    // answer named it and before its own ask is sent.
    std::deque<WindowData> records;
    std::map<Xid, WindowData*> byId;
    std::vector<Xid> order;
    {
        Connection::Stream stream(*conn);
        auto ask = [&](Xid id, unsigned want) {
            if (!byId.count(id)) {
                records.emplace_back().id = id;
                byId[id] = &records.back();
            }
            stream.Send({byId[id], want});
        };
        ask(top, kStructure);
        Connection::Ask a{};
        while (stream.Take(a)) {
            order.push_back(a.window->id);
            if (!(a.want & pm::x11::WantTree) || !a.window->exists)
                continue;
            if (a.window->id == top) {
                x.Destroy(gone);
                x.Sync();
            }
            ask(a.window->id, pm::x11::WantForeign);
            for (Xid child : a.window->children)
                ask(child, kStructure);
        }
    }
    // Structure, then properties, of each window in the order asked.
    std::vector<Xid> wantOrder{top, top, left, right, gone, left, leaf, right, leaf};
    EXPECT_EQ(order, wantOrder);
    EXPECT_FALSE(byId[gone]->exists);
    EXPECT_EQ(byId[top]->name, "top");
    EXPECT_EQ(byId[top]->wmClass, "Topper");
    EXPECT_EQ(byId[right]->wmClass, "Righty");
    EXPECT_EQ(byId[leaf]->name, "leaf of left");
    EXPECT_TRUE(byId[left]->mapped);
    EXPECT_FALSE(byId[right]->mapped);

    // The top's answer came before `gone` went.
    std::vector<Xid> topKids{left, right, gone};
    EXPECT_EQ(byId[top]->children, topKids);
    byId[top]->children.pop_back();
    // A batch of the same asks says the same of every window.
    for (Xid id : {top, left, right, leaf, gone}) {
        WindowData batch;
        batch.id = id;
        std::vector<Connection::Ask> asks{{&batch, kStructure}};
        conn->Query(asks);
        if (batch.exists)
            conn->QueryOne(batch, pm::x11::WantForeign);
        ExpectSameWindow(*byId[id], batch);
    }
    // The process of the windows' client came with the stream, as the
    // server knows it: this test's own.
    EXPECT_EQ(conn->ClientPid(leaf), uint32_t(getpid()));
}

TEST(Stream, WhatIsLeftUntakenIsTakenWhenItEnds) {
    pmtest::TestDisplay();
    RawClient x;
    xcb_window_t w = x.Make(0, 7, 8, 40, 30, "untaken");
    x.Sync();
    auto conn = Connection::Open();
    ASSERT_TRUE(conn);
    WindowData d;
    d.id = w;
    {
        Connection::Stream stream(*conn);
        stream.Send({&d, kStructure | pm::x11::WantForeign});
    }
    EXPECT_TRUE(d.exists);
    EXPECT_EQ(d.name, "untaken");
    EXPECT_EQ(d.w, 40);
    // The connection answers in order afterwards.
    WindowData again;
    again.id = w;
    EXPECT_TRUE(conn->QueryOne(again, pm::x11::WantGeom));
    EXPECT_EQ(again.h, 30);
}

} // namespace
