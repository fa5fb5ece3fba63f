#pragma once

#include "framework/db/Connection.h"
#include "framework/mailer/MailComposer.h"

#include <QColor>
#include <QVariant>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPlainTextEdit;
class QTimer;

namespace campaigner { class Campaigner; }
namespace clientbase { class Clientbase; }
namespace clientdesk { class Clientdesk; }
namespace widgets { class TouchButton; }

namespace contactdeck {

class DeskCall;
class DeskList;
struct DeskRow;

// The e-mail composer the desk uses per request, set up with the
// connection, the template path and the user, then asked to send to a
// recipient or for a recipient's history ("CT." or "PY." and the record's
// GUID).
using MailComposer = mailer::MailComposer;
using MailComposerFactory = mailer::MailComposerFactory;
class DeskChanges;

// What the engine answers when asked to run a statement: true when it gave
// back a result set. The engine probe asks it "SELECT NOW()", then
// "SELECT GETDATE()".
using StatementProbe = std::function<bool(const QString& sql)>;
// The engine code of the dialect-dependent statements: 1 when
// "SELECT NOW()" runs (the MySQL forms, which both engines of the suite
// speak), 2 when only "SELECT GETDATE()" does, 0 when neither.
qint16 engineCode(const StatementProbe& runs);

// The number a list row's key stands for: the key without its first
// letter ("K12" is 12), 0 when the rest is no whole number.
qint32 rowKeyNumber(const QString& key);

// --- the prospect and project lists' rules ------------------------------
// The workstation setting naming the site whose addresses a prospect came
// from (a host name, "tolvena.com" when none is set).
QString siteDomain();
// The kind of a prospect from its uf_Tipo (NULL: "Descarga") and the
// address it came from (uf_Redirect, NULL allowed): "Descarga", "Contacto",
// "Demo en línea" or "Curso gratis".
QString tipoProspecto(const QVariant& tipo, const QVariant& redirect, const QString& site);
// The product whose download address of the site the text holds, the
// first of the known ones; the text itself when it holds none.
QString productoDescarga(const QString& text, const QString& site);
// The display colour of a colour code (1 red, 2 dark green, 3 blue, 4
// purple); black (no colour mark) for NULL and any other code.
QColor colorRGB(const QVariant& code);
// The text colour that reads best on a background: black or white,
// whichever stands further from it in contrast.
QColor readableTextOn(const QColor& background);
// The contrast of two colours, from 1 (alike) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
// The image of a project's temperature: 1 to 4 for the codes 1 to 4, 5 for
// a lost project (6), 0 (none) otherwise.
qint16 iconoStatus(qint32 status);
// The project list's two statements in the engine's form: an agent's
// projects with a pending activity, one row per activity (values: the
// agent, then the state when `filtered`), and all the agent's projects
// (the same values; open ones only without a filter).
QString pendingProjectsStatement(qint16 motor, bool filtered);
QString otherProjectsStatement(bool filtered);

// The sales agent's working screen in the back office: the agent's
// prospects, projects, today's calls, organisations and contacts in five
// tabs of lists, a detail area on the right and a call panel. The host
// sets it up in three calls: SetObjects, InitClientdesk, RefreshData.
//
// The active tab is the label marked with the active colour; no tab is
// active until one is chosen. The lists are filled by their tabs' refresh
// routines; the counters count their rows.
class ctrDnContacts : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Usuario MEMBER Usuario)
    Q_PROPERTY(db::Connection* AdoCnn READ adoCnn WRITE setAdoCnn)
    Q_PROPERTY(qint32 PKAgente MEMBER PKAgente)
    Q_PROPERTY(bool GAdmon MEMBER GAdmon)
    Q_PROPERTY(QObject* oClientdesk READ oClientdeskObject)
    Q_PROPERTY(QString Call_Tabla MEMBER Call_Tabla)
    Q_PROPERTY(qint32 Call_PK MEMBER Call_PK)
    Q_PROPERTY(QString Call_Tel MEMBER Call_Tel)
    Q_PROPERTY(bool Call_Progress MEMBER Call_Progress)
    Q_PROPERTY(QObject* eBasic MEMBER eBasic)
    Q_PROPERTY(QString TemplatePath MEMBER TemplatePath)
public:
    explicit ctrDnContacts(QWidget* parent = nullptr);
    ~ctrDnContacts() override;

    // --- public members, in the order of the control's interface --------
    QString Usuario;
    db::Connection* adoCnn() const { return m_cnn.data(); }
    void setAdoCnn(db::Connection* cnn) { m_cnn = cnn; }
    qint32 PKAgente = 0;
    bool GAdmon = false;
    // Hands in the host's connection and the user context: a connection
    // that is not open is told with "Error al conectar al servidor." and
    // nothing else is taken over; otherwise the agent to preselect, the
    // administrator mode (check marks and the administrator panel of the
    // prospects, the agent combo and "Herramientas") and the user's name,
    // then the engine is probed.
    Q_INVOKABLE void SetObjects(db::Connection* Cn, qint32 Agente, bool Admon, const QString& pUsuario);
    // Fills the agent combo, selects PKAgente and shows the start view:
    // the today list for an agent, the prospects tab otherwise.
    Q_INVOKABLE void RefreshData();
    // Selects the agent of that key in the combo (0: "< Sin asignar >",
    // for an administrator only); an unknown key changes nothing.
    Q_INVOKABLE void SelAgente(qint32 PK);
    // The agent picker on AdoCnn: the accepted agent's key, 0 when none.
    Q_INVOKABLE qint32 ShSelAgente();
    clientdesk::Clientdesk* oClientdesk() const { return m_facade.get(); }
    QObject* oClientdeskObject() const;
    // Makes the CRM facade on a data-object root of its own over AdoCnn
    // (the host's connection is never closed by it), with the form folder
    // and the locations object, and the marketing service on the same
    // connection, facade, engine code and user.
    Q_INVOKABLE void InitClientdesk(const QString& PathXML, QObject* QJLands);
    // Defined with the prospect and project changes (DeskChanges.cpp):
    // The new-project dialog for a blank project: the key of the project
    // saved, 0 or less when none was.
    Q_INVOKABLE qint32 NuevoProyecto(qint32 Key = 0);
    // True once a status change was stored; the after-call follow-up clears it.
    bool statusCambiado() const { return m_statusCambiado; }
    void setStatusCambiado(bool on) { m_statusCambiado = on; }
    QString Call_Tabla;
    qint32 Call_PK = 0;
    QString Call_Tel;
    bool Call_Progress = false;
    QObject* eBasic = nullptr;
    // Rebuilds the today list from the views qhoy and qatascados for the
    // chosen agent (nothing when no agent proper is chosen), keeping the
    // selected row; writes the counters.
    Q_INVOKABLE void RefreshRobot();
    QString TemplatePath;
    // Shows the e-mail history of a prospect (t 0) or a project (t 1) of
    // that key through a new composer; "No se puede ubicar información del
    // destinatario" when no such record is found.
    Q_INVOKABLE void Historial(qint16 t, qint32 Sys_PK);
    // Defined with the desk's e-mail (DeskMail.cpp):
    // Writes to the prospect or project selected for the active tab (the
    // today tab's row chooses which) through a new composer; once a message
    // went out, registers the note "Se envió un mensaje de correo
    // electrónico".
    Q_INVOKABLE void cmdSend_Click();
    // Hands the prospect (tipo 0) or project (tipo 1) of that key and the
    // addresses ("a@x.mx;b@x.mx") to a new composer: true when it sent a
    // message. "No se puede ubicar información del destinatario" when no
    // such record is found.
    Q_INVOKABLE bool EnviarCorreo(qint16 tipo, qint32 key, const QString& direcciones);
    // The addresses chosen for the selected project: the only one it has,
    // or those marked in "Seleccionar destinatarios"; empty when there are
    // none or the person cancelled.
    Q_INVOKABLE QString ElegirDirecciones();
    // Defined with the call and its follow-up (DeskCall.cpp): a call of the
    // row PK of "ut_icontact" or "Proyecto" at the telephone Tel (any other
    // table starts nothing); its result button R (0 to 5 not contacted, 6
    // or more the summary); its end with the summary S; its end without
    // getting through (0 cancelled, 1 busy, 2 no answer, 3 out of service).
    Q_INVOKABLE void IniciarLlamada(const QString& Tabla, qint32 PK, const QString& Tel);
    Q_INVOKABLE void Call_Connect(qint16 R);
    Q_INVOKABLE void Call_Resumen(const QString& S);
    Q_INVOKABLE void Call_NoConnect(qint16 motivo);
    // What follows a call: the project's dialog, or "¿Qué hacer?" for a
    // prospect until an answer is carried out or the question is closed.
    Q_INVOKABLE void QueHacer();
    Q_INVOKABLE qint16 PreguntarQueHacer();
    // Rebuilds the list shown and its counter.
    Q_INVOKABLE void RefreshAfterCall();
    // How a composer is made for each request (the host's own by default).
    void setMailComposerFactory(MailComposerFactory factory) { m_composerFactory = std::move(factory); }

    // The engine probe on AdoCnn (see engineCode), or on `runs` when a
    // test gives one.
    qint16 GetMotor(const StatementProbe& runs = {}) const;
    qint16 motor() const { return m_motor; }
    campaigner::Campaigner* marketing() const { return m_marketing.get(); }

    // --- the surface -------------------------------------------------
    enum Tab { Prospectos = 0, Proyectos = 1, Hoy = 2, Organizaciones = 3, Contactos = 4 };
    // The active tab's index, -1 when none is marked.
    qint16 TabActivo() const;
    void SelectTab(qint16 index);
    void ShowTab();
    void ToggleAgentTabs();
    // The contact text of a project and its telephone in Call_Tel.
    QString InfoTelefonos(qint32 key);
    void RefreshCuentas();
    // The chosen agent's key, -1 when no entry of the combo is chosen.
    qint32 chosenAgent() const;

    static QColor activeTabColor() { return QColor(0xFF, 0x80, 0x80); }
    static QColor inactiveTabColor() { return QColor(0xFF, 0xFF, 0xC0); }

    DeskList* list(Tab tab) const;

    // A control of the host's own (its "Cerrar") at the right end of the
    // top strip's first row; the search box gives it room.
    void setCornerWidget(QWidget* widget);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DeskCall;
    friend class DeskChanges;
    // The call's part of the desk (DeskCall.cpp): its panel and buttons.
    void startCall();
    // A history line of a prospect, or of a project, under the user and the
    // engine's time; false (the engine's error kept) when it was refused.
    bool writeNote(bool project, qint32 key, const QString& note);
    // The changes' part of the desk (DeskChanges.cpp, its only includer):
    // makes it, and lays its colour buttons out in one row of the detail
    // area from (x, y) across `width`, giving the height the row takes.
    void startChanges();
    int placeColourButtons(int x, int y, int width);
    void buildSurface();
    QWidget* toolbar(const char* name, const QList<QWidget*>& contents);
    widgets::TouchButton* button(const char* name, const QString& caption, QWidget* parent = nullptr);
    void layOut();
    void FillAgentes();
    void agentChosen();
    void setStripColour(const QColor& colour);
    void LockDetail();
    void UnlockDetail();
    void prospectRowClick(int row);
    void projectRowClick(int row);
    void todayRowClick(int row);
    void prospectCheckChanged(int row, bool checked);
    void search();
    void tick();
    // Rebuild the lists of the contacts and organisations tabs.
    void RefreshPersonas();
    void RefreshOrganizaciones();

    // --- the prospect and project lists, the party commands, the history
    void connectListCommands();
    void RefreshProspectos();
    void statusChosen();
    void selectAllClicked();
    bool AnyChecked() const;
    static void PaintItem(DeskRow& row, const QColor& colour);
    void ShowBitacora(bool project);
    void RefreshProyectos();
    bool SelectProyecto(qint32 key);
    // The Sys_PK of a party list's selected row ("PK12" is 12), 0 when none
    // is selected or the key holds no number.
    qint32 KeyToPK(const DeskList* list) const;
    QString SubItemText(const DeskList* list, int column) const;
    // KeyToPK of the list, or 0 after showing `refusal` when none is chosen.
    qint32 selectedOrRefuse(const DeskList* list, const QString& refusal);
    // The chosen agent's key when an agent proper is chosen, else 0.
    qint32 agentProper() const;
    void enablePartyButtons(DeskList* list, std::initializer_list<const char*> buttons);
    void addContact();
    void editContactClicked();
    void deleteContact();
    void showContactRelations();
    void addOrganization();
    void editOrganization();
    void deleteOrganization();
    void showOrganizationRelations();
    void registerNote();
    void noteClicked();
    void emailHistoryClicked();
    // A composer of the factory, set up with the connection, TemplatePath
    // and Usuario; null without a factory.
    std::unique_ptr<MailComposer> newComposer();
    // The list of the today row chosen, prospects for a "Contacto" row and
    // projects for the others, its record chosen there as the row's click
    // chooses it; null when no today row is chosen.
    DeskList* todayRowTarget();
    // The history line's text as it is stored: trimmed, without line
    // breaks or apostrophes.
    static QString cleanNote(const QString& text);
    void SetColumnCaptions();
    void fillList(DeskList* list, const QString& sql, const QVariantList& values, int columns);
    void fillPartyList(DeskList* list, const QString& columns, const QString& table, const QString& order, int count);
    // "IFNULL(column, '') AS name, ..." in the engine's form.
    QString textColumns(std::initializer_list<std::pair<const char*, const char*>> columns) const;

    QPointer<db::Connection> m_cnn;
    qint16 m_motor = 0;
    QString m_pathXML;
    std::unique_ptr<clientbase::Clientbase> m_root;
    std::unique_ptr<clientdesk::Clientdesk> m_facade;
    std::unique_ptr<campaigner::Campaigner> m_marketing;
    bool m_agentTabsHidden = false;
    bool m_checkGuard = false;
    bool m_statusCambiado = false;
    MailComposerFactory m_composerFactory;
    // The width of the detail area's controls (less its scroll bar's).
    int m_detailInner = 340 - 8;
    QString m_site;
    DeskChanges* m_changes = nullptr;
    DeskCall* m_call = nullptr;

    QWidget* picTop = nullptr;
    QComboBox* cbAgente = nullptr;
    QList<QLabel*> lblItem;
    QWidget* pictab = nullptr;
    QList<QWidget*> picItem;
    QWidget* picAdmin = nullptr;
    QCheckBox* Check1 = nullptr;
    QComboBox* cbStatus = nullptr;
    QComboBox* Combo2 = nullptr;
    widgets::TouchButton* cmdHerramientas = nullptr;
    widgets::TouchButton* cmdEditarProyecto = nullptr;
    QWidget* picHoy = nullptr;
    widgets::TouchButton* cmdEditarHoy = nullptr;
    widgets::TouchButton* cmdCrearProyectoHoy = nullptr;
    QLabel* lblcuenta2 = nullptr;
    QWidget* picOrganizacion = nullptr;
    QLabel* lblinfoOrganizacion = nullptr;
    QWidget* picContactos = nullptr;
    QLabel* lblInfoContacto = nullptr;
    widgets::TouchButton* editContact = nullptr;
    QWidget* picColors = nullptr;
    QLabel* lblCuenta = nullptr;
    QLabel* lblBuscar = nullptr;
    QLineEdit* txtBuscar = nullptr;
    widgets::TouchButton* cmdOkBuscar = nullptr;
    QWidget* picRight = nullptr;
    QWidget* picDetail = nullptr;
    QWidget* m_corner = nullptr;
    widgets::TouchButton* cmdCorregir = nullptr;
    QComboBox* Combo1 = nullptr;
    QPlainTextEdit* txtInfo = nullptr;
    QLineEdit* txtText = nullptr;
    widgets::TouchButton* cmdIntro = nullptr;
    QPlainTextEdit* txtBit = nullptr;
    DeskList* lvw = nullptr;
    DeskList* lvwProy = nullptr;
    DeskList* lvwHoy = nullptr;
    DeskList* lvwOrganizaciones = nullptr;
    DeskList* lvwContactos = nullptr;
    QWidget* picLlamada = nullptr;
    QProgressBar* PG = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace contactdeck
