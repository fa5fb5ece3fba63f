/*
 * Checks that msgBox and inputBox hand their arguments to the installed service and return its
 * answer unchanged, and that uninstalling leaves no real dialogs behind. A mock takes the
 * service's place for the length of a test, so no dialog opens and nothing waits for a person. The
 * mock is declared before its guard: destruction runs in reverse, so the global pointer has moved
 * away from the mock before the mock is gone.
 */
#include "framework/ui/MessageService.h"
#include "framework/ui/QtMessageService.h"

#include <QWidget>
#include <gmock/gmock.h>

namespace {

using namespace ui;
using ::testing::AllOf;
using ::testing::Field;
using ::testing::Return;

class MockMessageService : public MessageService
{
public:
    MOCK_METHOD(Answer, message, (QWidget*, const Message&), (override));
    MOCK_METHOD(std::optional<QString>, input, (QWidget*, const QString&, const QString&, const QString&),
                (override));
    MOCK_METHOD(QString, openFile, (QWidget*, const QString&, const QString&, const QString&), (override));
    MOCK_METHOD(QString, saveFile, (QWidget*, const QString&, const QString&, const QString&), (override));
    MOCK_METHOD(QString, chooseFolder, (QWidget*, const QString&, const QString&), (override));
};

// Puts back whatever service was current, even when an assertion fails.
class Installed
{
public:
    explicit Installed(MessageService* service)
        : previous_(&messages())
    {
        // previous_ has to be read before this call; afterwards messages() would already give the
        // new service.
        setMessageService(service);
    }
    ~Installed() { setMessageService(previous_); }

private:
    MessageService* previous_;
};

TEST(MsgBox, HandsTheWholeMessageToTheInstalledService)
{
    MockMessageService mock;
    Installed installed(&mock);
    // Never shown; only its address matters, to see that the parent arrives.
    QWidget screen;

    // One WillOnce without Times() means exactly one matching call, so other arguments or a second
    // call fail the test. Position 2 in Yes, No, Cancel is No, but msgBox passes the number on
    // without resolving it.
    EXPECT_CALL(mock, message(&screen, AllOf(Field(&Message::text, QString("¿Anular la mesa 4?")),
                                             Field(&Message::title, QString("Mesas")),
                                             Field(&Message::icon, Icon::Question),
                                             Field(&Message::buttons, Buttons::YesNoCancel),
                                             Field(&Message::defaultButton, 2))))
        .WillOnce(Return(Answer::No));

    EXPECT_EQ(msgBox(&screen, "¿Anular la mesa 4?", Icon::Question, Buttons::YesNoCancel, "Mesas", 2), Answer::No);
}

TEST(MsgBox, DefaultsToAPlainAcknowledgement)
{
    MockMessageService mock;
    Installed installed(&mock);

    // Pins the default arguments declared in the header, so changing one there fails here. A null
    // QString equals an empty one, so the title matches either.
    EXPECT_CALL(mock, message(nullptr, AllOf(Field(&Message::text, QString("Ticket impreso")),
                                             Field(&Message::title, QString()),
                                             Field(&Message::icon, Icon::None),
                                             Field(&Message::buttons, Buttons::Ok),
                                             Field(&Message::defaultButton, 0))))
        .WillOnce(Return(Answer::Ok));

    EXPECT_EQ(msgBox(nullptr, "Ticket impreso"), Answer::Ok);
}

TEST(InputBox, PassesPromptTitleAndDefaultAndReturnsTheServiceAnswer)
{
    MockMessageService mock;
    Installed installed(&mock);
    QWidget screen;

    // The two actions are used in order: the first call gets "6", the second nullopt, which has to
    // reach the caller as nullopt and not as an empty text.
    EXPECT_CALL(mock, input(&screen, QString("Número de comensales"), QString("Mesa 4"), QString("2")))
        .WillOnce(Return(std::optional<QString>("6")))
        .WillOnce(Return(std::nullopt));

    EXPECT_EQ(inputBox(&screen, "Número de comensales", "Mesa 4", "2"), std::optional<QString>("6"));
    EXPECT_EQ(inputBox(&screen, "Número de comensales", "Mesa 4", "2"), std::nullopt);
}

TEST(SetMessageService, NullUninstallsTheServiceAndNothingFallsBackToRealDialogs)
{
    MockMessageService mock;
    Installed installed(&mock);
    ASSERT_EQ(&messages(), &mock);

    // The guard's destructor still restores the earlier service, so the test may end with this one
    // uninstalled.
    EXPECT_EQ(setMessageService(nullptr), &mock);

    EXPECT_EQ(installedMessageService(), nullptr);
    // messages() returns a reference, so with nothing installed it has to name some other object.
    EXPECT_NE(&messages(), &mock);
    // The seam has no dialogs of its own to fall back to.
    EXPECT_EQ(dynamic_cast<QtMessageService*>(&messages()), nullptr);
}

}  // namespace
