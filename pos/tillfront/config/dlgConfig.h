#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace pos { class PosApplication; }

namespace tillfront {

// The workstation set-up ("Configuración del punto de venta"): start pages,
// ticket printer, drawer and pole display, the default ticket series, the
// series of returns, the no-stock switch, and the tools to reload the
// script and to reprint. Nothing is stored before "&Aceptar".
//
// In series-required mode (Allert) the user must choose a ticket series or
// end the program: "&Cancelar" is disabled and the window refuses to close.
// The current series and the no-stock switch are the program's sale
// settings (cAppLogic); accepting updates them and hands the switch to the
// business rules.
class dlgConfig : public QDialog
{
    Q_OBJECT
public:
    explicit dlgConfig(pos::PosApplication& app, QWidget* parent = nullptr);

    // Series-required mode; set before the dialog is shown.
    bool Allert = false;

    // The start pages in use after "&Aceptar": the boxes' texts, or the
    // program folder's "HTML/Index.htm" for an empty one (the stored setting
    // stays empty). The caller refreshes its pages from them.
    QString CurrentUrlHome;
    QString CurrentUrlFastFood;

    QTabWidget* sTab() const { return m_tabs; }
    QComboBox* Combo1() const { return m_ticketSeries; }
    QComboBox* cmbSerieNotaCredito() const { return m_returnSeries; }

    void CargarValores();
    void CargarSeries();
    bool ValidarSeries();
    void GuardarValores();
    void Aceptar();
    static QString ElegirArchivo(QWidget* parent);
    // Selects the first entry whose text is exactly the text; otherwise the
    // selection does not change.
    static void SeleccionarPorTexto(QComboBox* list, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QWidget* pageBox(QWidget* parent, const char* name, QLineEdit** box);
    void choosePrinter();
    void configureDrawer();
    void reloadScript();

    pos::PosApplication& m_app;
    QTabWidget* m_tabs;
    QLabel* m_drawerInfo;
    QLineEdit* m_printer;
    QComboBox* m_paper;
    QLineEdit* m_connection;
    QLineEdit* m_urlHome;
    QLineEdit* m_urlFastFood;
    QComboBox* m_ticketSeries;
    QComboBox* m_returnSeries;
    QCheckBox* m_noStock;
    QWidget* m_cancel;
    bool m_shownOnce = false;
};

} // namespace tillfront
