#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace settings { class NodeVars; }
namespace vqruntime { class eBasic; }

namespace menuworks {

// What the catalogue library keeps for all its forms and routines, filled by
// the entry class's SetObjects and SetXMLPath: the catalogue object, the
// runtime utility object, the automatic-code and assistants objects, the
// application name the workstation settings are kept under and the
// extended-form folder.
struct Library
{
    QPointer<QObject> catalogue;
    QPointer<QObject> eBasic;
    QPointer<QObject> autoCode;
    QPointer<QObject> asistentes;
    QString appName = QStringLiteral("Tolvena");
    QString xmlPath;
    // The workstation's printers as the host program knows them, the ones
    // its own documents print on; empty: the system's.
    std::function<QStringList()> printers;
    // A runtime utility object made here when the host handed none.
    std::unique_ptr<vqruntime::eBasic> ownEBasic;
    std::unique_ptr<settings::NodeVars> nodeVars;

    ~Library();
    // The workstation settings store, made on first use.
    settings::NodeVars& settings();
    // The catalogue object's data-access object (its "Dataobjects"), or nullptr.
    QObject* dataobjects() const;
};

Library& library();

// The catalogue's help file at a topic, for a window (through the runtime
// utility object the entry class was handed, or one made on first use).
bool showCatalogueHelp(QObject* window, int topic);

} // namespace menuworks
