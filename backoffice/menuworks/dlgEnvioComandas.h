#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace settings { class NodeVars; }
namespace widgets { class TouchButton; }

namespace menuworks {

class KitchenRouting;

// "Configuración de envío de comandas a centro de producción": for each
// production centre, where its kitchen orders go (nowhere, a printer of the
// workstation or a folder) and which two other centres get a copy, kept in
// the workstation settings (KitchenRouting). The printer list starts with
// the workstation's ticket printer (kTicketPrinter), which is also what a
// centre never set up shows, as the till prints its orders there. Only a
// centre the person changed is written. The centre on screen is
// stored when another one is selected or "&Cerrar" is pressed; the window's
// close box stores nothing. A printer or folder holding "@" is refused and
// the centre stays on screen.
//
// The catalogue entry class opens it modally (ConfiguracionEnvioComandas);
// the lists load when it is first shown.
class dlgEnvioComandas : public QDialog
{
    Q_OBJECT
public:
    // The workstation's printer names, in the system's order.
    using PrinterList = std::function<QStringList()>;
    static QStringList systemPrinters();
    // The printer list's first entry: the ticket printer of the workstation.
    static constexpr char kTicketPrinter[] = "Impresora de tickets";

    // Without a list of its own, the printers the host program knows
    // (Library::printers), else the system's.
    explicit dlgEnvioComandas(PrinterList printers = {}, QWidget* parent = nullptr);
    ~dlgEnvioComandas() override;

    // The system folder chooser, titled "Seleccione una ubicación", rooted
    // at sPath; the chosen folder, or "" when cancelled.
    Q_INVOKABLE QString BuscarCarpeta(const QString& sPath = QString());

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadPrinters();
    void LoadCPList();
    void LoadRouting(qint64 PK);
    bool SaveRouting(qint64 PK);
    static void SelectItemData(QComboBox* list, qint64 value);
    void SelectPrinter(const QString& name);
    void UpdateDestination();
    // The click of lst: stores the centre on screen, then shows the one
    // selected; false (the centre on screen kept) when the store is refused.
    bool centreClicked();
    void browse();
    void closeSaving();

    PrinterList m_printers;
    std::unique_ptr<settings::NodeVars> m_settings;
    std::unique_ptr<KitchenRouting> m_routing;
    qint64 m_onScreen = 0;
    bool m_loaded = false;
    // The person changed the routing on screen since it was shown.
    bool m_changed = false;

    QListWidget* lst;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QComboBox* cmbImpresora;
    QLineEdit* txtArchivo;
    widgets::TouchButton* btnExaminar;
    QCheckBox* chkDup;
    QWidget* Picture2;
    QComboBox* cmbCP1;
    QComboBox* cmbCP2;
};

} // namespace menuworks
