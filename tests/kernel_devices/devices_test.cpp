// Devices: DosOpen of \DEV\<name> reaches a device served on a socket in
// the device directory, DosDevIOCtl and DosDevIOCtl2 carry the packets,
// the server enforces the open modes and cleans up after itself.
#include "counter_device.h"
#include "pmtest.h"

#include "pm/pm.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pmtest;

namespace {

constexpr USHORT kExclusive = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE; // 0x12
constexpr USHORT kShared = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE;

USHORT OpenDevice(const std::string& name, HFILE& h, USHORT mode) {
    USHORT action = 0;
    return DosOpen(name.c_str(), &h, &action, 0, 0, FILE_OPEN, mode, 0);
}

} // namespace

class DeviceTest : public PmTest {
  protected:
    // Starts the helper device process serving `name`.
    void Serve(Process& p, const std::string& name) {
        Process::Options o;
        o.captureOutput = true;
        o.pipeInput = true;
        ASSERT_TRUE(p.Start({TestBinPath("kd_device"), name}, o));
        std::string line;
        ASSERT_TRUE(p.ReadLine(line));
        ASSERT_EQ(line, "ready");
    }
    void Client(Process& p, const std::string& name, USHORT mode, std::string& firstLine) {
        Process::Options o;
        o.captureOutput = true;
        o.pipeInput = true;
        char hex[8];
        std::snprintf(hex, sizeof hex, "%x", mode);
        ASSERT_TRUE(p.Start({TestBinPath("kd_client"), name, hex}, o));
        ASSERT_TRUE(p.ReadLine(firstLine));
    }
};

TEST_F(DeviceTest, ServedDeviceAnswersDevIOCtl) {
    Process dev;
    Serve(dev, "Counter$");
    HFILE h = 0;
    ASSERT_EQ(OpenDevice("\\DEV\\COUNTER$", h, kExclusive), NO_ERROR);
    ULONG counter = 0;
    USHORT step = 5;
    ASSERT_EQ(DosDevIOCtl(&counter, &step, 1, 0x80, h), NO_ERROR);
    EXPECT_EQ(counter, 5u);
    step = 7;
    ASSERT_EQ(DosDevIOCtl(&counter, &step, 1, 0x80, h), NO_ERROR);
    EXPECT_EQ(counter, 12u);

    BYTE parm[8] = {1, 2, 3, 4, 5, 6, 7, 8}, data[8] = {};
    ASSERT_EQ(DosDevIOCtl(data, parm, 2, 0x80, h), NO_ERROR);
    EXPECT_EQ(std::vector<BYTE>(data, data + 8), (std::vector<BYTE>{8, 7, 6, 5, 4, 3, 2, 1}));

    USHORT a = 0xAAAA, b = 0xBBBB;
    EXPECT_EQ(DosDevIOCtl(&a, &b, 3, 0x80, h), 0x1234); // the handler's code comes through
    EXPECT_EQ(DosDevIOCtl(&a, &b, 99, 0x80, h), ERROR_INVALID_FUNCTION);
    EXPECT_EQ(DosDevIOCtl(&a, &b, 1, 0x91, h), ERROR_INVALID_CATEGORY);
    // Null packets: the device gets zeros.
    EXPECT_EQ(DosDevIOCtl(nullptr, nullptr, 4, 0x80, h), 1);
    EXPECT_EQ(DosDevIOCtl(nullptr, nullptr, 4, 0x80, h), 2);
    EXPECT_EQ(DosDevIOCtl(&counter, nullptr, 1, 0x80, h), NO_ERROR);
    EXPECT_EQ(counter, 12u);
    EXPECT_EQ(DosClose(h), NO_ERROR);
    EXPECT_EQ(DosDevIOCtl(&counter, &step, 1, 0x80, h), ERROR_INVALID_HANDLE);
}

TEST_F(DeviceTest, DevIOCtl2WithExplicitLengths) {
    Process dev;
    Serve(dev, "ECHO$");
    HFILE h = 0;
    ASSERT_EQ(OpenDevice("c:/dev/echo$", h, kShared), NO_ERROR);
    BYTE parm[8] = {9, 8, 7, 0, 0, 0, 0, 0};
    BYTE data[8];
    std::memset(data, 0xEE, sizeof data);
    ASSERT_EQ(DosDevIOCtl2(data, 8, parm, 3, 2, 0x80, h), NO_ERROR); // padded with zeros
    EXPECT_EQ(std::vector<BYTE>(data, data + 8), (std::vector<BYTE>{0, 0, 0, 0, 0, 7, 8, 9}));
    std::memset(data, 0xEE, sizeof data);
    ASSERT_EQ(DosDevIOCtl2(data, 4, parm, 8, 2, 0x80, h), NO_ERROR); // only 4 bytes come back
    EXPECT_EQ(std::vector<BYTE>(data, data + 8),
              (std::vector<BYTE>{0, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE}));
    BYTE big[16] = {};
    EXPECT_EQ(DosDevIOCtl2(data, 8, big, 16, 2, 0x80, h), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosDevIOCtl2(nullptr, 8, parm, 8, 2, 0x80, h), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosDevIOCtl2(data, 8, big, 5000, 2, 0x80, h), ERROR_INVALID_PARAMETER);
    DosClose(h);
}

TEST_F(DeviceTest, ExclusiveOpenRefusesASecondClient) {
    Process dev;
    Serve(dev, "KBD$");
    HFILE h = 0;
    ASSERT_EQ(OpenDevice("\\DEV\\KBD$", h, kExclusive), NO_ERROR);
    HFILE h2 = 0;
    EXPECT_EQ(OpenDevice("\\DEV\\KBD$", h2, kShared), ERROR_SHARING_VIOLATION);
    Process other;
    std::string line;
    Client(other, "\\DEV\\KBD$", kShared, line);
    EXPECT_EQ(line, "open 32");
    other.CloseInput();
    EXPECT_EQ(other.Wait(), 0);
    ASSERT_EQ(DosClose(h), NO_ERROR);

    // The server sees the close; then another process gets it exclusively.
    ASSERT_TRUE(dev.ReadLine(line));
    EXPECT_EQ(line, "closed " + std::to_string(getpid()));
    Process holder;
    Client(holder, "\\DEV\\KBD$", kExclusive, line);
    EXPECT_EQ(line, "open 0");
    ASSERT_TRUE(holder.Write("add 3\n"));
    ASSERT_TRUE(holder.ReadLine(line));
    EXPECT_EQ(line, "0 3");
    EXPECT_EQ(OpenDevice("\\DEV\\KBD$", h, kExclusive), ERROR_SHARING_VIOLATION);

    // A client that dies frees its open.
    holder.Kill(9);
    holder.Wait();
    ASSERT_TRUE(dev.ReadLine(line));
    EXPECT_EQ(line, "closed " + std::to_string(holder.Pid()));
    ASSERT_EQ(OpenDevice("\\DEV\\KBD$", h, kExclusive), NO_ERROR);
    DosClose(h);
}

TEST_F(DeviceTest, MissingDeviceFailsTheOpen) {
    HFILE h = 0;
    EXPECT_EQ(OpenDevice("\\DEV\\NOSUCH$", h, kShared), ERROR_FILE_NOT_FOUND);
    // A server that died leaves a socket nobody answers on.
    Process dev;
    Serve(dev, "GONE$");
    dev.Kill(9);
    dev.Wait();
    ASSERT_TRUE(std::filesystem::exists(DevicesDir() + "/GONE$"));
    EXPECT_EQ(OpenDevice("\\DEV\\GONE$", h, kShared), ERROR_FILE_NOT_FOUND);
    // A new server takes the name over.
    Process again;
    Serve(again, "GONE$");
    ASSERT_EQ(OpenDevice("\\DEV\\GONE$", h, kShared), NO_ERROR);
    DosClose(h);
    // A device path with more components is no device.
    EXPECT_NE(OpenDevice("\\DEV\\GONE$\\X", h, kShared), NO_ERROR);
}

TEST_F(DeviceTest, ServerStopRemovesTheSocket) {
    std::atomic<ULONG> counter{0};
    {
        pm::DeviceServer server;
        AddCounterFunctions(server, counter);
        ASSERT_EQ(server.Start("INPROC$"), NO_ERROR);
        EXPECT_TRUE(server.Running());
        ASSERT_TRUE(std::filesystem::exists(DevicesDir() + "/INPROC$"));
        HFILE h = 0;
        ASSERT_EQ(OpenDevice("\\DEV\\inproc$", h, kShared), NO_ERROR);
        EXPECT_TRUE(WaitFor([&] { return server.OpenCount() == 1; }));
        USHORT step = 2;
        ULONG value = 0;
        ASSERT_EQ(DosDevIOCtl(&value, &step, 1, 0x80, h), NO_ERROR);
        EXPECT_EQ(value, 2u);
        DosClose(h);
        EXPECT_TRUE(WaitFor([&] { return server.OpenCount() == 0; }));
        server.Stop();
        EXPECT_FALSE(server.Running());
        EXPECT_FALSE(std::filesystem::exists(DevicesDir() + "/INPROC$"));
        server.Stop(); // twice is fine
    }
    {
        pm::DeviceServer server; // the destructor stops it
        AddCounterFunctions(server, counter);
        ASSERT_EQ(server.Start("INPROC$"), NO_ERROR);
    }
    EXPECT_FALSE(std::filesystem::exists(DevicesDir() + "/INPROC$"));
}

TEST_F(DeviceTest, ServerRefusesBadNamesAndTakenNames) {
    std::atomic<ULONG> counter{0};
    pm::DeviceServer a, b, c;
    AddCounterFunctions(a, counter);
    EXPECT_FALSE(a.AddFunction(1, 1, 5000, 0, [](pm::DeviceRequest&) { return USHORT{0}; }));
    EXPECT_FALSE(a.AddFunction(1, 1, 1, 1, nullptr));
    EXPECT_EQ(a.Start(""), ERROR_INVALID_NAME);
    EXPECT_EQ(a.Start(nullptr), ERROR_INVALID_NAME);
    EXPECT_EQ(a.Start("../escape"), ERROR_INVALID_NAME);
    EXPECT_EQ(a.Start(".."), ERROR_INVALID_NAME);
    ASSERT_EQ(a.Start("TAKEN$"), NO_ERROR);
    EXPECT_EQ(b.Start("TAKEN$"), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(a.AddFunction(1, 1, 1, 1, [](pm::DeviceRequest&) { return USHORT{0}; }));
    // A plain file in the device directory is not taken over.
    std::ofstream(DevicesDir() + "/PLAIN$") << "x";
    EXPECT_EQ(c.Start("PLAIN$"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::exists(DevicesDir() + "/PLAIN$"));
}

TEST_F(DeviceTest, MalformedRequestsEndTheConnectionNotTheServer) {
    Process dev;
    Serve(dev, "ROBUST$");
    int s = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    std::string path = DevicesDir() + "/ROBUST$";
    ASSERT_LT(path.size(), sizeof sa.sun_path);
    std::strcpy(sa.sun_path, path.c_str());
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    // An ioctl before any open, with lengths that do not match the message.
    pm::DeviceMessageHeader h{pm::kDeviceIoctl, 0x80, 1, 0, 100, 100};
    ASSERT_EQ(send(s, &h, sizeof h, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof h));
    char buf[64];
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), 0); // closed by the server
    close(s);
    HFILE d = 0;
    ASSERT_EQ(OpenDevice("\\DEV\\ROBUST$", d, kShared), NO_ERROR);
    ULONG value = 0;
    USHORT step = 1;
    EXPECT_EQ(DosDevIOCtl(&value, &step, 1, 0x80, d), NO_ERROR);
    DosClose(d);
}

TEST_F(DeviceTest, DeviceHandleIsNoFileAndFileHandleNoDevice) {
    Process dev;
    Serve(dev, "MIX$");
    HFILE h = 0;
    ASSERT_EQ(OpenDevice("\\DEV\\MIX$", h, kShared), NO_ERROR);
    char buf[4];
    USHORT n = 0;
    EXPECT_EQ(DosRead(h, buf, 4, &n), ERROR_INVALID_FUNCTION);
    EXPECT_EQ(DosWrite(h, buf, 4, &n), ERROR_INVALID_FUNCTION);
    DosClose(h);
    WriteFile("plain.txt", "x");
    setenv("PM_DRIVES", ("C=" + TempDir()).c_str(), 1);
    ASSERT_EQ(OpenDevice("C:\\PLAIN.TXT", h, kShared), NO_ERROR);
    ULONG value = 0;
    EXPECT_EQ(DosDevIOCtl(&value, nullptr, 1, 0x80, h), ERROR_INVALID_HANDLE);
    DosClose(h);
    unsetenv("PM_DRIVES");
}

TEST_F(DeviceTest, LongDeviceDirectoryPaths) {
    std::string dir = TempDir() + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
    std::filesystem::create_directories(dir);
    setenv("PM_DEVICES", dir.c_str(), 1);
    std::atomic<ULONG> counter{0};
    pm::DeviceServer server;
    AddCounterFunctions(server, counter);
    ASSERT_EQ(server.Start("LONG$"), NO_ERROR);
    HFILE h = 0;
    ASSERT_EQ(OpenDevice("\\DEV\\LONG$", h, kShared), NO_ERROR);
    ULONG value = 0;
    USHORT step = 4;
    EXPECT_EQ(DosDevIOCtl(&value, &step, 1, 0x80, h), NO_ERROR);
    EXPECT_EQ(value, 4u);
    DosClose(h);
}
