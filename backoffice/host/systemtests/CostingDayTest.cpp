// A manager in the back office re-costs every recipe after the week's
// receipts, then looks at what a sale takes from the store room: the
// requirement report, copied and printed. A user who may not modify recipes
// is not offered the re-costing.
#include "backoffice/host/systemtests/Backoffice.h"

#include "framework/gatekeep/UserAdmin.h"
#include "framework/ui/MessageService.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace {

using system_tests::BackofficeSystemTest;

class CostingDayTest : public BackofficeSystemTest
{
protected:
    Currency amount(const char* column, qint64 key)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT %1 FROM Producto WHERE Sys_PK = ?")
                                                .arg(QLatin1String(column)),
                                            {key}));
    }
};

TEST_F(CostingDayTest, TheRecipesAreRecostedFromTheLastCostsAndASaleShowsWhatItTakesFromTheStoreRoom)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    // The last costs the week's receipts left on the raw materials of the
    // sample: tortilla 1.50, beef 80, onion 20, coriander 40, rice 30,
    // beans 40, red sauce 30 (a kg or litre; a tortilla by the piece).
    for (const auto& [key, cost] : {std::pair{1, 1.5}, std::pair{2, 80.0}, std::pair{5, 20.0}, std::pair{6, 40.0},
                                    std::pair{7, 30.0}, std::pair{8, 40.0}, std::pair{10, 30.0}})
        ASSERT_TRUE(db().Execute(QStringLiteral("UPDATE Producto SET CostoUltimo = ? WHERE Sys_PK = ?"),
                                 {QVariant::fromValue(Currency::fromDouble(cost)), key}));

    QString progress;
    dialogs.expectDialog(QStringLiteral("dlgRecostear"), [&](QDialog& d) {
        EXPECT_EQ(find<QComboBox>("cmbOpt", &d)->currentText(), QStringLiteral("Último costo"));
        snap(QStringLiteral("re-valuar"));
        // The progress text, hidden until the run starts; the dialog closes
        // when it ends.
        auto* info = d.findChild<QLabel*>(QStringLiteral("lblInfo"));
        EXPECT_TRUE(info && !info->isVisible());
        tap("cmdAceptar", &d);
        EXPECT_FALSE(d.isVisible());
        progress = info ? info->text() : QString();
        return d.result();
    });
    tap("mnuReValuarRecetas", window);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
    // The last of the eight recipes was told last.
    EXPECT_EQ(progress, QStringLiteral("Extra de salsa verde(7/8)"));
    // Tacos: 3 tortillas, 0.15 kg beef, 0.02 onion, 0.01 coriander, 0.03 red sauce.
    EXPECT_EQ(amount("CostoUltimo", 11), Currency::fromDouble(18.20));
    // The combination plate: 0.2 kg beef and 3 tortillas, and two side
    // dishes (rice 3.00 or beans 4.00, re-costed first): 20.50 + 7.00.
    EXPECT_EQ(amount("CostoUltimo", 15), Currency::fromDouble(3));
    EXPECT_EQ(amount("CDirecto", 14), Currency::fromDouble(27.50));
    EXPECT_EQ(amount("CostoUltimo", 14), Currency::fromDouble(27.50));

    // Sale 900: two orders of tacos and a combination plate.
    ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO Venta (Sys_PK, Documento) VALUES (900, 6)")));
    for (const auto& [product, quantity] : {std::pair{11, 2}, std::pair{14, 1}})
        ASSERT_TRUE(db().Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad) "
                                                "VALUES (900, ?, ?)"),
                                 {product, quantity}));
    // A key that is no number, and one of no sale, are told.
    messages.expectInput(QStringLiteral("doce"), QStringLiteral("Clave de la venta:"));
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("La clave de la venta debe ser un número entero mayor que cero."));
    tap("mnuExplosionInsumos", window);
    messages.expectInput(QStringLiteral("4711"), QStringLiteral("Clave de la venta:"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No existe la venta 4711."));
    tap("mnuExplosionInsumos", window);
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("insumos.pdf"));
    QString shown;
    messages.expectInput(QStringLiteral("900"), QStringLiteral("Clave de la venta:"));
    messages.expectInput(QStringLiteral("1"), QStringLiteral("Clave del almacén:"));
    dialogs.expectDialog(QStringLiteral("dlgExplosion"), [&](QDialog& d) {
        shown = find<QTextBrowser>("web", &d)->toPlainText();
        snap(QStringLiteral("explosion"));
        tapCaption(QStringLiteral("Copiar"), &d);
        // The print dialog, answered as a person choosing a PDF file.
        dialogs.expectDialog(QStringLiteral("dlgImprimir"), [&pdf](QDialog& p) {
            QPrinter* printer = static_cast<QPrintDialog&>(p).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        tapCaption(QStringLiteral("Imprimir"), &d);
        tapCaption(QStringLiteral("Cerrar"), &d);
        return d.result();
    });
    tap("mnuExplosionInsumos", window);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(messages.allConsumed()) << messages.texts().join(u'/').toStdString();
    // Tortillas: 2 x 3 + 3 of 500 at 1.50; beef: 2 x 0.15 + 0.2 of 20 kg at 80.
    for (const char* text : {"MP-TORT", "Tortilla de maíz", "491", "736.50", "MP-RES", "Carne de res", "19.5",
                             "80.00", "1560.00", "Cebolla", "Salsa roja"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << " not in:\n" << shown.toStdString();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->html().contains(QStringLiteral("<td>\r\nCarne de res\r\n</td>")));
    EXPECT_TRUE(copied->text().contains(QStringLiteral("Tortilla de maíz")));
    ASSERT_TRUE(QFile::exists(pdf));
    const QString printedText = pdfText(pdf);
    EXPECT_TRUE(printedText.contains(QStringLiteral("Carne de res"))) << printedText.toStdString();
    EXPECT_TRUE(printedText.contains(QStringLiteral("Disponibilidad total"))) << printedText.toStdString();
}

TEST_F(CostingDayTest, AUserWhoMayNotModifyRecipesIsNotOfferedTheRecosting)
{
    startProgram(QStringLiteral("Ejemplo/"));
    QWidget* login = find("frmLogIn");
    ASSERT_TRUE(login);
    gatekeep::UserAdmin users(db());
    ASSERT_GT(users.createUser(QStringLiteral("almacen"), QStringLiteral("Almacenista"), QStringLiteral("almacen-1")), 0)
        << users.lastError().toStdString();
    type("Text1", QStringLiteral("almacen"), login);
    type("Text2", QStringLiteral("almacen-1"), login);
    tap("cmdAceptar", login);
    QWidget* window = find("frmBackoffice");
    ASSERT_TRUE(window);
    EXPECT_FALSE(shown("mnuReValuarRecetas", window));
    EXPECT_TRUE(shown("mnuExplosionInsumos", window));
}

} // namespace
