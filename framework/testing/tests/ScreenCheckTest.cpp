#include "framework/testing/ScreenCheck.h"

#include "framework/widgets/TouchButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window as a screen would lay it out: two finger-sized buttons side by
// side, a label and a box that read whole, a list of finger-high rows.
struct Window
{
    Window()
    {
        window.setObjectName(QStringLiteral("dlgPrueba"));
        window.resize(400, 300);
        ok = new widgets::TouchButton(QStringLiteral("Aceptar"), &window);
        ok->setObjectName(QStringLiteral("cmdAceptar"));
        ok->setGeometry(10, 240, 120, 48);
        cancel = new widgets::TouchButton(QStringLiteral("Cancelar"), &window);
        cancel->setObjectName(QStringLiteral("cmdCancelar"));
        cancel->setGeometry(140, 240, 120, 48);
        caption = new QLabel(QStringLiteral("Total:"), &window);
        caption->setObjectName(QStringLiteral("lblTotal"));
        caption->setGeometry(10, 10, 200, 30);
        box = new QLineEdit(&window);
        box->setObjectName(QStringLiteral("txtImporte"));
        box->setGeometry(10, 50, 200, 48);
        list = new QListWidget(&window);
        list->setObjectName(QStringLiteral("lstLineas"));
        list->setGeometry(220, 10, 170, 200);
        for (const char* row : {"Tacos de res", "Cerveza"}) {
            auto* item = new QListWidgetItem(QString::fromUtf8(row), list);
            item->setSizeHint(QSize(150, widgets::kTouchSize));
        }
        window.show();
    }
    QStringList faults() { return testing_support::screenFaults(&window); }
    bool told(const QString& part)
    {
        for (const QString& fault : faults())
            if (fault.contains(part))
                return true;
        return false;
    }

    QWidget window;
    widgets::TouchButton* ok;
    widgets::TouchButton* cancel;
    QLabel* caption;
    QLineEdit* box;
    QListWidget* list;
};

TEST(ScreenCheckTest, AWindowLaidOutForFingersHasNoFault)
{
    Window w;
    EXPECT_TRUE(w.faults().isEmpty()) << w.faults().join(QLatin1Char('\n')).toStdString();
}

TEST(ScreenCheckTest, EachWayAScreenGoesWrongIsTold)
{
    const struct
    {
        const char* what;
        void (*spoil)(Window&);
        const char* told;
    } cases[] = {
        {"a button shrunk below a finger", [](Window& w) { w.ok->setMinimumSize(0, 0); w.ok->setGeometry(10, 240, 120, 30); },
         "dlgPrueba/cmdAceptar: 120x30 is smaller than a finger"},
        {"a caption lengthened past its button",
         [](Window& w) { w.ok->setCaption(QStringLiteral("Aceptarlotodoyguardarloparasiempre")); },
         "dlgPrueba/cmdAceptar: caption"},
        {"a label cut", [](Window& w) { w.caption->setText(QStringLiteral("Total de la cuenta con propina y descuentos")); },
         "dlgPrueba/lblTotal"},
        {"a box too low", [](Window& w) { w.box->setGeometry(10, 50, 200, 24); }, "dlgPrueba/txtImporte: 200x24"},
        {"buttons over each other", [](Window& w) { w.cancel->move(100, 240); }, "overlap"},
        {"a control outside its window", [](Window& w) { w.cancel->move(330, 240); }, "lies outside its window"},
        {"list rows lower than a finger",
         [](Window& w) {
             for (int i = 0; i < w.list->count(); ++i)
                 w.list->item(i)->setSizeHint(QSize(150, 20));
         },
         "dlgPrueba/lstLineas: rows are 20 px high"},
        {"a list row cut",
         [](Window& w) { w.list->item(0)->setText(QStringLiteral("Tacos de res con guacamole, frijoles y salsa")); },
         "dlgPrueba/lstLineas: row 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        c.spoil(w);
        EXPECT_TRUE(w.told(QString::fromUtf8(c.told))) << w.faults().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(ScreenCheckTest, ATextElidedOnPurposeIsNotMeasured)
{
    Window w;
    w.caption->setText(QStringLiteral("Total de la cuenta con propina y descuentos"));
    EXPECT_TRUE(testing_support::screenFaults(&w.window, {QStringLiteral("lblTotal")}).isEmpty());
}

} // namespace
