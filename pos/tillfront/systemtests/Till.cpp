#include "pos/tillfront/systemtests/Till.h"

#include "pos/tillfront/TillfrontStart.h"

#include "pos/shared/PosApplication.h"
#include "pos/shared/QtPrinterSurface.h"
#include "pos/shared/SampleDatabase.h"
#include "pos/shared/tests/RecordingPoleDevice.h"
#include "pos/shared/tests/RecordingPrinter.h"

#include "framework/connreg/ConnectionRegistry.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/TestDatabase.h"
#include "framework/vqruntime/Folders.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QPixmap>
#include <QTest>
#include <QTextStream>
#include <QUuid>
#include <QWidget>

namespace system_tests {


TillSystemTest::TillSystemTest() = default;
TillSystemTest::~TillSystemTest() = default;

void TillSystemTest::prepareProgram()
{
    tillfront::prepareProgram();
}


void TillSystemTest::startProgram(const QString& commandLine)
{
    // The world outside: the printer, the drawer, the pole display.
    runProgram(tillfront::start, commandLine, [this](pos::PosApplication& app) {
        if (printers)
            app.printSystem = [this] { return std::make_unique<pos_test::RecordingPrintSystem>(*printers, &printJobs); };
        else
            app.printerSurfaces = [this] { return std::make_unique<pos_test::RecordingPrinter>(&m_printerLog); };
        app.drawerLauncher = [this](const QString& program, const QStringList& arguments) {
            drawerOpened << (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).trimmed();
            return true;
        };
        app.poleDevices = [this] { return std::make_unique<pos_test::RecordingPoleDevice>(&poleSent, nullptr); };
    });
}

void TillSystemTest::openCashSession()
{
    startProgram(QStringLiteral("Ejemplo/admin/admin"));
    QWidget* session = find("frmSesionCaja");
    if (!session)
        return;
    tapRow(find<QTreeWidget>("List2", session), 0);
    type("txtPWD", QStringLiteral("admin"), session);
    tap("cmdAceptar", session);
    EXPECT_TRUE(find("frmHome"));
}

QWidget* TillSystemTest::openCounter()
{
    tap("BtnFastFood");
    QWidget* counter = find("frmFastFood");
    if (counter && shown("gOptionsPane"))
        tap("btnMas", counter);
    return counter;
}

void TillSystemTest::orderProducts(const QStringList& products)
{
    QWidget* dialog = find("dlgComanda");
    if (!dialog)
        return;
    for (const QString& product : products)
        tapCaption(product, find("gbProductos", dialog));
    tap("cmdAceptar", dialog);
}

bool TillSystemTest::openTableNamed(const QString& table)
{
    if (!shown("frmTableService"))
        tap("btnTableService");
    QWidget* screen = find("frmTableService");
    if (!screen)
        return false;
    tap("BtnAbrirMesa", screen);
    QWidget* open = find("ctrAbrirMesa", screen);
    if (!open)
        return false;
    type("cmbMesa", table, open);
    tap("btnOK", open);
    return true;
}

void TillSystemTest::payCash(QWidget* screen, const char* given)
{
    QWidget* charge = find("ctrCobro", screen);
    if (!charge)
        return;
    auto* cash = find<QLineEdit>("txtEfectivo", charge);
    tap(cash);
    type(cash, QString::fromLatin1(given));
    tap("btnOK", charge);
}

void TillSystemTest::chooseCustomer(const QString& customer)
{
    if (customer.isEmpty()) {
        tap("btnAceptarPred");
        return;
    }
    tap("btnBuscarPredOtro");
    type("txtBuscar", customer);
    tap("btnBuscar", find("ctrB"));
    tapRow(find<QTreeWidget>("lvw"), 0);
    tap("btnOK", find("ctrB"));
}

void TillSystemTest::payByCard(QWidget* charge, const QString& reference)
{
    if (!charge)
        return;
    tap("btnOtro", charge);
    QWidget* other = find("eOF", charge);
    tap("optTarjeta", other);
    type("txtRefOtra", reference, other);
    tap("btnOtroOK", other);
}

void TillSystemTest::cancelFromOptions(const QString& reference, Cancel choice, const std::function<void()>& then)
{
    QWidget* search = findTicket(reference);
    if (!search)
        return;
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [this, choice](QDialog& d) {
        tap(choice == Cancel::Whole ? "btn0" : "btn1", &d);
        return d.result();
    });
    if (choice == Cancel::Whole)
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar esta cuenta?"));
    if (then)
        then();
    tap("cmdAceptar", search);
}

QWidget* TillSystemTest::findTicket(const QString& reference)
{
    if (!shown("frmBuscarTicket")) {
        tap("btnMas", find("frmFastFood"));
        tapCaption(QStringLiteral("Cancelaciones"), find("gOptionsPane"));
    }
    QWidget* search = find("frmBuscarTicket");
    if (!search)
        return nullptr;
    type("Text1", reference, search);
    tap("btnBuscar", search);
    auto* list = find<QListWidget>("lst", search);
    if (!list || list->count() != 1) {
        ADD_FAILURE() << "the search did not find " << reference.toStdString() << " alone";
        return nullptr;
    }
    EXPECT_TRUE(list->item(0)->text().startsWith(reference)) << list->item(0)->text().toStdString();
    snap(QStringLiteral("busqueda"));
    return search;
}

Currency TillSystemTest::shownAmount(const QLabel* label)
{
    if (!label)
        return Currency::fromUnits(-999999);
    return Currency::parse(label->text().trimmed()).value_or(Currency::fromUnits(-999999));
}

QStringList TillSystemTest::printed() const
{
    return pos_test::printedDocuments(m_printerLog);
}

Currency TillSystemTest::printedAmount(const QString& document, const QString& caption)
{
    const QRegularExpression line(QStringLiteral("(?:^|\n)") + QRegularExpression::escape(caption)
                                  + QStringLiteral(" +\\$ ?(-?[0-9,.]+)"));
    const QRegularExpressionMatch match = line.match(document);
    if (!match.hasMatch()) {
        ADD_FAILURE() << caption.toStdString() << " not printed in\n" << document.toStdString();
        return Currency::fromUnits(-999999);
    }
    return Currency::parse(match.captured(1).remove(QLatin1Char(','))).value_or(Currency::fromUnits(-999999));
}

QStringList TillSystemTest::keptDocuments(const QString& kind) const
{
    const QDir folder(QDir(pos::QtPrinterSurface::documentsFolder()).filePath(kind));
    QStringList files;
    const QFileInfoList entries =
        folder.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& entry : entries)
        files << entry.filePath();
    return files;
}

QString TillSystemTest::pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext " << file.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace system_tests
