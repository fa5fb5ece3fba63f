#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace floorpad_test {

// What the small stand-in forms were asked, in order, across all of them.
struct Journal
{
    QStringList calls;
};

// A stand-in for a form still to come: a window of that object name whose
// members record each call in the journal, with the form's visibility.
class TestForm : public QWidget
{
    Q_OBJECT
public:
    TestForm(const QString& name, Journal& journal, QWidget* parent)
        : QWidget(parent, Qt::Window), m_journal(journal)
    {
        setObjectName(name);
        auto* title = new QLabel(this);
        title->setObjectName(QStringLiteral("lblMensaje"));
        resize(400, 300);
    }
    ~TestForm() override { m_journal.calls << objectName() + QStringLiteral(".unloaded"); }

    Q_INVOKABLE void Comando(const QString& text) { record(QStringLiteral("Comando:") + text); }
    Q_INVOKABLE void NoBusy() { record(QStringLiteral("NoBusy")); }
    Q_INVOKABLE void UnlockVenta() { record(QStringLiteral("UnlockVenta")); }
    Q_INVOKABLE void CloseForm()
    {
        record(QStringLiteral("CloseForm"));
        close();
    }
    Q_INVOKABLE void Init() { record(QStringLiteral("Init")); }
    Q_INVOKABLE void Configurar() { record(QStringLiteral("Configurar")); }
    Q_INVOKABLE void MostrarLista() { record(QStringLiteral("MostrarLista")); }
    Q_INVOKABLE int ZonasCount()
    {
        record(QStringLiteral("ZonasCount"));
        return zones;
    }
    int zones = 0;

private:
    // Each call notes whether the waiter list was on screen at that moment.
    void record(const QString& call)
    {
        const QWidget* list = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmLstMesero") && w->isVisible())
                list = w;
        m_journal.calls << objectName() + QLatin1Char('.') + call + (list ? QStringLiteral(" [lista]") : QString());
    }
    Journal& m_journal;
};

// A stand-in for a modal dialog still to come (the options panel, the
// configuration): it notes the idle pause it was shown with.
class TestDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool SerieObligatoria MEMBER SerieObligatoria)
public:
    TestDialog(const QString& name, Journal& journal, QWidget* parent) : QDialog(parent), m_journal(journal)
    {
        setObjectName(name);
    }
    Q_INVOKABLE void Configurar() { m_journal.calls << objectName() + QStringLiteral(".Configurar"); }
    bool SerieObligatoria = false;

private:
    Journal& m_journal;
};

} // namespace floorpad_test
