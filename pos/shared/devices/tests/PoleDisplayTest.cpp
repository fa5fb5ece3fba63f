/*
 * Covers the pole display from the code texts down to the port. Decimal code lists are turned into
 * bytes first, then PoleDisplay's outputs are compared with what a recording device received under
 * a fixed clock. The last test replaces the recorder with the serial device and reads its bytes
 * from the other end of a pseudo-terminal.
 */
#include "pos/shared/devices/PoleDisplay.h"
#include "pos/shared/tests/RecordingPoleDevice.h"

#include "framework/settings/NodeVars.h"
#include "framework/testing/TemporaryFolders.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(CodigosACadenaTest, ValidCodesAreKeptAndTheRestIsSkipped)
{
    // Codes outside 0 to 255 and texts that are no number drop out without stopping the rest.
    // Halves round to the even number: 12.5 gives 12, 13.5 gives 14. 255.6 rounds to 256 and is
    // skipped. "255,0" needs the explicit length 2, since a byte array built from a plain C string
    // ends at the zero byte.
    const struct {
        const char* codes;
        QByteArray bytes;
    } cases[] = {
        {"27,64", QByteArray("\x1b\x40")},
        {"27 , 64", QByteArray("\x1b\x40")},
        {"27,,64", QByteArray("\x1b\x40")},
        {"27,300,64", QByteArray("\x1b\x40")},
        {"27,-1,x,64", QByteArray("\x1b\x40")},
        {"", QByteArray()},
        {",", QByteArray()},
        {"13,10", QByteArray("\r\n")},
        {"12.5", QByteArray("\x0c")},
        {"13.5", QByteArray("\x0e")},
        {"255,0", QByteArray("\xff\x00", 2)},
        {"255.6", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        EXPECT_EQ(pos::CodigosACadena(QString::fromUtf8(c.codes)), c.bytes);
    }
}

class PoleDisplayTest : public testing_support::TemporaryFoldersTest
{
protected:
    // The clock is fixed at 3 February 2016, which makes the date in the welcome text "03-02-16",
    // day first.
    pos::PoleDisplay display()
    {
        return pos::PoleDisplay(
            store, [this] { return std::make_unique<pos_test::RecordingPoleDevice>(&sent, &names); },
            [] { return QDateTime(QDate(2016, 2, 3), QTime(9, 5, 7)); });
    }
    void set(const char* key, const char* value)
    {
        ASSERT_TRUE(store.Set(QStringLiteral("Tolvena"), QStringLiteral("POSVAR"), QString::fromLatin1(key),
                              QString::fromUtf8(value)));
    }

    settings::NodeVars store;
    QList<QByteArray> sent;
    QStringList names;
};

TEST_F(PoleDisplayTest, EachOutputAddressesTheDisplayOnceWithTheStoredSequences)
{
    auto pole = display();
    EXPECT_TRUE(pole.DisplayDespedida());
    EXPECT_TRUE(pole.DisplayBienvenida());
    EXPECT_TRUE(pole.DisplayMensaje(QStringLiteral("Total 12.50")));
    // The 2 is the number of decimals: "45.5" becomes "45.50", while a text that is no number
    // passes unchanged.
    EXPECT_TRUE(pole.DisplayLineas(QStringLiteral("Tacos"), QStringLiteral("45.5"), 2));
    EXPECT_TRUE(pole.DisplayLineas(QStringLiteral("Tacos"), QStringLiteral("sin precio"), 2));
    // Five calls, five entries: clear code and text leave in one send. The literal before
    // BIENVENIDO is split because B is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(sent, (QList<QByteArray>{"\x0cGracias", "\x0c" "BIENVENIDO\r\n03-02-16", "\x0cTotal 12.50",
                                       "\x0cTacos\r\n45.50", "\x0cTacos\r\nsin precio"}));
    EXPECT_EQ(names, QStringList(5, QStringLiteral("Display")));
    sent.clear();
    set("QJClearValue", "27, 64");
    set("QjMsgEndValue", "Vuelva pronto, señor");
    set("QjSecondLineValue", "10");
    // The same object follows the settings changed after it was built, so the sequences can't be
    // kept from an earlier output.
    pole.DisplayDespedida();
    pole.DisplayLineas(QStringLiteral("Café"), QStringLiteral("3"), 0);
    // Texts leave as Latin-1.
    EXPECT_EQ(sent, (QList<QByteArray>{QByteArray("\x1b@Vuelva pronto, se\xf1or"), QByteArray("\x1b@Caf\xe9\n3")}));
}

TEST_F(PoleDisplayTest, NoDeviceMeansNothingIsShownAndNothingFails)
{
    // A factory may return no device; the output then answers false. The serial device does the
    // same when no line is saved under its name.
    pos::PoleDisplay none(store, [] { return std::unique_ptr<pos::PoleDevice>(); });
    EXPECT_FALSE(none.DisplayBienvenida());
    pos::SerialPoleDevice unset(store);
    unset.setName(QStringLiteral("Display"));
    EXPECT_FALSE(unset.send("x"));
}

// The real serial device writes to a pseudo-terminal; the bytes arrive on
// the other side.
TEST_F(PoleDisplayTest, TheSerialDeviceWritesThroughThePort)
{
    // O_NOCTTY keeps the terminal from becoming the test process's controlling one. grantpt and
    // unlockpt must both succeed before the other side can be opened by its name.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(ptsname(master));
    pos::SerialLineSettings line;
    line.port = slave;
    line.baudRate = 9600;
    // Saved under "Display", the name PoleDisplay gives its device; under another name the port
    // would not be found.
    ASSERT_TRUE(line.save(store, QStringLiteral("Display")));
    EXPECT_EQ(pos::SerialLineSettings::load(store, QStringLiteral("Display")).port, slave);

    pos::PoleDisplay pole(store, [this] { return std::make_unique<pos::SerialPoleDevice>(store); });
    set("QJClearValue", "27,64");
    set("QjMsgEndValue", "");
    ASSERT_TRUE(pole.DisplayDespedida());

    QByteArray received;
    pollfd fd{master, POLLIN, 0};
    // The bytes may arrive in pieces, so reading goes on until two are in, 5 seconds pass without
    // data, or read fails.
    while (received.size() < 2 && poll(&fd, 1, 5000) > 0) {
        char buffer[64];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, int(n));
    }
    close(master);
    EXPECT_EQ(received, QByteArray("\x1b\x40"));
}

} // namespace
