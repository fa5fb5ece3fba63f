// The kitchen-order routing dialog, opened as the back-office host opens it
// (the catalogue entry class's ConfiguracionEnvioComandas) and worked by
// touch. What it stores is read back as the cashier programs read it when
// they send a kitchen order: application "Tolvena", section "Config", key
// "EnviarComandaA$" and the production centre's key.
#include "backoffice/menuworks/KitchenRouting.h"
#include "backoffice/menuworks/tests/CentresFixture.h"

#include "framework/settings/NodeVars.h"
#include "framework/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace centres_test;

namespace {

const QString kDialog = QStringLiteral("dlgEnvioComandas");
const QString kAbsent = QStringLiteral("(nada guardado)");
// Sample production centres: 1 "Cocina", 2 "Barra"; the list shows Barra first.
constexpr qint64 kCocina = 1;
constexpr qint64 kBarra = 2;

template <typename T> T* child(QDialog& d, const char* name)
{
    T* w = d.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Taps a radio button or a check box on its box.
void tapBox(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Chooses the item of a drop-down list with the keys, from its top.
void choose(QComboBox* list, const QString& text)
{
    ASSERT_GE(list->findText(text), 0) << text.toStdString();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < list->count() && list->currentText() != text; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentText(), text);
}

QStringList items(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

class KitchenRoutingDbTest : public CentresDbTest
{
protected:
    void SetUp() override
    {
        installedPrinters = {QStringLiteral("Caja"), QStringLiteral("Cocina Caliente"), QStringLiteral("Barra")};
        CentresDbTest::SetUp();
    }

    void open(const std::function<void(QDialog&)>& work)
    {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(kDialog, [work](QDialog& d) {
            work(d);
            return d.result();
        });
        cat->ConfiguracionEnvioComandas();
    }

    // What the cashier programs read for the centre.
    static QString stored(qint64 centre)
    {
        settings::NodeVars station;
        return station.Get(QLatin1String(settings::kSuiteApplication), QStringLiteral("Config"),
                           QStringLiteral("EnviarComandaA$") + QString::number(centre), kAbsent);
    }

    // A value left by an earlier session or another program.
    static void storedBefore(qint64 centre, const QString& value)
    {
        settings::NodeVars station;
        ASSERT_TRUE(station.Set(QLatin1String(settings::kSuiteApplication), QStringLiteral("Config"),
                                QStringLiteral("EnviarComandaA$") + QString::number(centre), value));
    }
};

// Each way of sending, set on the kitchen and stored when the bar is
// selected, in the exact form the cashier programs read.
TEST_F(KitchenRoutingDbTest, EachDestinationIsStoredInTheFormTheCashierReads)
{
    const struct
    {
        const char* name;
        std::function<void(QDialog&)> set;
        const char* value;
    } cases[] = {
        {"nothing touched, nothing written", [](QDialog&) {}, "(nada guardado)"},
        {"not sent, no copies",
         [](QDialog& d) { tapBox(child<QCheckBox>(d, "chkDup")); }, "0@@"},
        {"its printer, no copies",
         [](QDialog& d) {
             tapBox(child<QRadioButton>(d, "Option2"));
             choose(child<QComboBox>(d, "cmbImpresora"), QStringLiteral("Cocina Caliente"));
             tapBox(child<QCheckBox>(d, "chkDup"));
         },
         "1@Cocina Caliente@"},
        {"a folder with blanks, a copy for the bar",
         [](QDialog& d) {
             tapBox(child<QRadioButton>(d, "Option3"));
             clearAndType(child<QLineEdit>(d, "txtArchivo"), QStringLiteral("  /srv/comandas  "));
             choose(child<QComboBox>(d, "cmbCP1"), QStringLiteral("Barra"));
             choose(child<QComboBox>(d, "cmbCP2"), QStringLiteral("Ninguno"));
         },
         "2@/srv/comandas@2;-1"},
        {"the ticket printer, no copies",
         [](QDialog& d) {
             tapBox(child<QRadioButton>(d, "Option2"));
             choose(child<QComboBox>(d, "cmbImpresora"), QStringLiteral("Impresora de tickets"));
             tapBox(child<QCheckBox>(d, "chkDup"));
         },
         "1@@"},
        {"its printer, copies for both",
         [](QDialog& d) {
             tapBox(child<QRadioButton>(d, "Option2"));
             choose(child<QComboBox>(d, "cmbImpresora"), QStringLiteral("Caja"));
             choose(child<QComboBox>(d, "cmbCP1"), QStringLiteral("Cocina"));
             choose(child<QComboBox>(d, "cmbCP2"), QStringLiteral("Barra"));
         },
         "1@Caja@1;2"},
    };
    for (const auto& c : cases) {
        // The first case finds nothing stored and leaves it so; the others
        // find the same value.
        if (&c != &cases[0])
            storedBefore(kCocina, QStringLiteral("0@@-1;-1"));
        open([&](QDialog& d) {
            QListWidget* centres = child<QListWidget>(d, "lst");
            EXPECT_EQ(rows(centres), (QStringList{"Barra", "Cocina"}));
            ASSERT_TRUE(tapRow(centres, QStringLiteral("Cocina")));
            c.set(d);
            ASSERT_TRUE(tapRow(centres, QStringLiteral("Barra")));
            EXPECT_EQ(stored(kCocina), QString::fromUtf8(c.value)) << c.name;
            closeBox(d);
        });
    }
    // The bar, only looked at, keeps having no routing of its own (the till
    // sends its orders to the ticket printer); the close box stored nothing.
    EXPECT_EQ(stored(kBarra), kAbsent);
}

// "&Cerrar" stores the centre on screen; the close box stores nothing.
TEST_F(KitchenRoutingDbTest, CerrarStoresTheCentreOnScreenAndTheCloseBoxNothing)
{
    const struct
    {
        bool cerrar;
        const char* cocina;
    } cases[] = {{false, nullptr}, {true, "1@Barra@"}};
    for (const auto& c : cases) {
        open([&](QDialog& d) {
            ASSERT_TRUE(tapRow(child<QListWidget>(d, "lst"), QStringLiteral("Cocina")));
            tapBox(child<QRadioButton>(d, "Option2"));
            choose(child<QComboBox>(d, "cmbImpresora"), QStringLiteral("Barra"));
            // A centre never routed makes no copies.
            EXPECT_FALSE(child<QCheckBox>(d, "chkDup")->isChecked());
            if (c.cerrar)
                tap(d, "btnCerrar");
            else
                closeBox(d);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(stored(kCocina), c.cocina ? QString::fromUtf8(c.cocina) : kAbsent) << c.cerrar;
    }
}

// A stored value is shown as it says: the destination, the printer even in
// other letter case, the duplicate box and its copy lists (a slot that is
// empty leaves its list as it was; a mode that is none leaves the options).
TEST_F(KitchenRoutingDbTest, AStoredValueIsShownAsItSays)
{
    const struct
    {
        const char* cocina;
        const char* option;
        const char* printer;
        const char* folder;
        bool duplicate;
        const char* copy1;
        const char* copy2;
    } cases[] = {
        // Nothing stored, or a blank value: the ticket printer, as the till
        // prints it.
        {nullptr, "Option2", "Impresora de tickets", "", false, "Ninguno", "Ninguno"},
        {"  ", "Option2", "Impresora de tickets", "", false, "Ninguno", "Ninguno"},
        {"0@@", "Option1", "Impresora de tickets", "", false, "Ninguno", "Ninguno"},
        {"0@@-1;-1", "Option1", "Impresora de tickets", "", true, "Ninguno", "Ninguno"},
        {"1@@", "Option2", "Impresora de tickets", "", false, "Ninguno", "Ninguno"},
        {"1@cocina caliente@", "Option2", "Cocina Caliente", "", false, "Ninguno", "Ninguno"},
        {"1@Laser@2;", "Option2", "Impresora de tickets", "", true, "Barra", "Ninguno"},
        {"2@/srv/comandas@1;2", "Option3", "Impresora de tickets", "/srv/comandas", true, "Cocina", "Barra"},
        // No mode the dialog knows: the till prints on the ticket printer.
        {"7@algo@", "Option2", "Impresora de tickets", "", false, "Ninguno", "Ninguno"},
    };
    for (const auto& c : cases) {
        // The bar, shown first, sends nothing: what the kitchen shows is
        // not left over from it.
        storedBefore(kBarra, QStringLiteral("0@@"));
        // Only the first case finds nothing stored.
        if (c.cocina)
            storedBefore(kCocina, QString::fromUtf8(c.cocina));
        open([&](QDialog& d) {
            ASSERT_TRUE(tapRow(child<QListWidget>(d, "lst"), QStringLiteral("Cocina")));
            for (const char* option : {"Option1", "Option2", "Option3"})
                EXPECT_EQ(child<QRadioButton>(d, option)->isChecked(), qstrcmp(option, c.option) == 0)
                    << c.cocina << " " << option;
            EXPECT_EQ(child<QComboBox>(d, "cmbImpresora")->currentText(), QString::fromUtf8(c.printer)) << c.cocina;
            EXPECT_EQ(child<QComboBox>(d, "cmbImpresora")->isEnabled(), qstrcmp(c.option, "Option2") == 0) << c.cocina;
            EXPECT_EQ(child<QLineEdit>(d, "txtArchivo")->text(), QString::fromUtf8(c.folder)) << c.cocina;
            EXPECT_EQ(child<QLineEdit>(d, "txtArchivo")->isEnabled(), qstrcmp(c.option, "Option3") == 0) << c.cocina;
            EXPECT_EQ(child<QCheckBox>(d, "chkDup")->isChecked(), c.duplicate) << c.cocina;
            EXPECT_EQ(child<QWidget>(d, "Picture2")->isEnabled(), c.duplicate) << c.cocina;
            EXPECT_EQ(child<QComboBox>(d, "cmbCP1")->currentText(), QString::fromUtf8(c.copy1)) << c.cocina;
            EXPECT_EQ(child<QComboBox>(d, "cmbCP2")->currentText(), QString::fromUtf8(c.copy2)) << c.cocina;
            closeBox(d);
        });
    }
}

// A printer or folder holding "@" would split the stored value: it is
// refused, nothing is written and the centre stays on screen to be mended.
TEST_F(KitchenRoutingDbTest, ADestinationWithAnAtIsRefusedAndNothingIsWritten)
{
    installedPrinters << QStringLiteral("Cocina@Norte");
    const struct
    {
        const char* option;
        std::function<void(QDialog&)> set;
    } cases[] = {
        {"Option3", [](QDialog& d) { clearAndType(child<QLineEdit>(d, "txtArchivo"), QStringLiteral("Cocina@2")); }},
        {"Option2", [](QDialog& d) { choose(child<QComboBox>(d, "cmbImpresora"), QStringLiteral("Cocina@Norte")); }},
    };
    const QString refusal = QStringLiteral("El destino de las comandas no puede contener el carácter @.");
    for (const auto& c : cases) {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, refusal);
        messages.expectMessage(ui::Answer::Ok, refusal);
        open([&](QDialog& d) {
            QListWidget* centres = child<QListWidget>(d, "lst");
            ASSERT_TRUE(tapRow(centres, QStringLiteral("Cocina")));
            tapBox(child<QRadioButton>(d, c.option));
            c.set(d);
            ASSERT_TRUE(tapRow(centres, QStringLiteral("Barra")));
            EXPECT_EQ(centres->currentItem()->text(), QStringLiteral("Cocina")) << c.option;
            tap(d, "btnCerrar");
            EXPECT_TRUE(d.isVisible()) << c.option;
            closeBox(d);
        });
        EXPECT_EQ(stored(kCocina), kAbsent) << c.option;
        // The bar, on screen first and never changed, was not written.
        EXPECT_EQ(stored(kBarra), kAbsent) << c.option;
    }
}

// With no production centres there is nothing to route: the copy lists
// offer only "Ninguno" and nothing is written.
TEST_F(KitchenRoutingDbTest, WithoutProductionCentresOnlyNingunoIsOfferedAndNothingIsWritten)
{
    for (const char* table : {"CConsumo_CProduccion_", "CProduccion_Producto_", "CProduccion"})
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))))
            << cnn().lastErrorText().toStdString();
    open([&](QDialog& d) {
        EXPECT_EQ(rows(child<QListWidget>(d, "lst")), QStringList{});
        EXPECT_EQ(items(child<QComboBox>(d, "cmbCP1")), QStringList{"Ninguno"});
        EXPECT_EQ(items(child<QComboBox>(d, "cmbCP2")), QStringList{"Ninguno"});
        tap(d, "btnCerrar");
        EXPECT_FALSE(d.isVisible());
    });
    for (qint64 key : {kCocina, kBarra, qint64(0)})
        EXPECT_EQ(stored(key), kAbsent) << key;
}

// Production centres that cannot be read are told; nothing can be stored.
TEST_F(KitchenRoutingDbTest, CentresThatCannotBeReadAreTold)
{
    ASSERT_TRUE(cnn().Execute(QStringLiteral("ALTER TABLE CProduccion RENAME TO CProduccionFuera")));
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cargar centros de producción. "));
        open([&](QDialog& d) {
            EXPECT_EQ(rows(child<QListWidget>(d, "lst")), QStringList{});
            tap(d, "btnCerrar");
        });
        ASSERT_EQ(messages.messagesSeen().size(), 1);
        EXPECT_GT(messages.messagesSeen().first().text.size(),
                  QStringLiteral("Error al cargar centros de producción. ").size());
    }
    ASSERT_TRUE(cnn().Execute(QStringLiteral("ALTER TABLE CProduccionFuera RENAME TO CProduccion")));
    EXPECT_EQ(stored(kCocina), kAbsent);
}

// "Examinar" puts the chosen folder into the box; a cancelled chooser
// leaves the box as it was.
TEST_F(KitchenRoutingDbTest, AFolderChosenWithExaminarLandsInTheBox)
{
    const struct
    {
        const char* chosen;
        const char* box;
        const char* value;
    } cases[] = {
        {"/srv/comandas/cocina", "/srv/comandas/cocina", "2@/srv/comandas/cocina@-1;-1"},
        {"", "/srv/previa", "2@/srv/previa@-1;-1"},
    };
    for (const auto& c : cases) {
        storedBefore(kCocina, QStringLiteral("2@/srv/previa@-1;-1"));
        ScriptedMessages messages;
        messages.expectFolder(QString::fromUtf8(c.chosen));
        open([&](QDialog& d) {
            ASSERT_TRUE(tapRow(child<QListWidget>(d, "lst"), QStringLiteral("Cocina")));
            tap(d, "btnExaminar");
            EXPECT_EQ(child<QLineEdit>(d, "txtArchivo")->text(), QString::fromUtf8(c.box));
            tap(d, "btnCerrar");
        });
        EXPECT_EQ(stored(kCocina), QString::fromUtf8(c.value));
    }
}

// The value's format, both ways.
TEST(KitchenRouteTest, ValuesAreReadAndComposedAsStored)
{
    using menuworks::KitchenRoute;
    const struct
    {
        const char* value;
        std::optional<int> mode;
        const char* target;
        bool duplicate;
        std::optional<qint64> copy1, copy2;
    } cases[] = {
        {"0@@-1;-1", 0, "", true, -1, -1},
        {"0@@", 0, "", false, -1, -1},
        {"1@Cocina Caliente@", 1, "Cocina Caliente", false, -1, -1},
        {"2@/srv/comandas@5;-1", 2, "/srv/comandas", true, 5, -1},
        {"1@Laser@7;", 1, "Laser", true, 7, 0},
        {"1@Laser@7", 1, "Laser", true, 7, std::nullopt},
        {"9@x", std::nullopt, "x", false, -1, -1},
        {"", 0, "", false, -1, -1},
    };
    for (const auto& c : cases) {
        const KitchenRoute r = KitchenRoute::parse(QString::fromUtf8(c.value));
        EXPECT_EQ(r.mode, c.mode) << c.value;
        EXPECT_EQ(r.target, QString::fromUtf8(c.target)) << c.value;
        EXPECT_EQ(r.duplicate, c.duplicate) << c.value;
        EXPECT_EQ(r.copy1, c.copy1) << c.value;
        EXPECT_EQ(r.copy2, c.copy2) << c.value;
    }
    EXPECT_EQ(KitchenRoute::compose(2, QStringLiteral("  /srv/comandas  "), true, 5, 0), "2@/srv/comandas@5;-1");
    EXPECT_EQ(KitchenRoute::compose(1, QStringLiteral("Cocina Caliente"), false, 1, 2), "1@Cocina Caliente@");
    EXPECT_EQ(KitchenRoute::compose(0, QString(), true, std::nullopt, -1), "0@@;-1");
    EXPECT_EQ(KitchenRoute::compose(std::nullopt, QStringLiteral("x"), true, 3, 4), "3;4");
}

} // namespace
