/*
 * Holds the state the catalogue's forms share, in one object made on the first call of library(),
 * and creates the settings store and a runtime utility object only when needed.
 */
#include "backoffice/menuworks/Library.h"

#include <QVariant>

#include "framework/settings/NodeVars.h"
#include "framework/vqruntime/eBasic.h"

namespace menuworks {

// Defined here because the header only declares the types its unique_ptr members delete.
Library::~Library() = default;

settings::NodeVars& Library::settings()
{
    if (!nodeVars)
        nodeVars = std::make_unique<settings::NodeVars>();
    return *nodeVars;
}

QObject* Library::dataobjects() const
{
    return catalogue ? catalogue->property("Dataobjects").value<QObject*>() : nullptr;
}

Library& library()
{
    static Library lib;
    return lib;
}

bool showCatalogueHelp(QObject* window, int topic)
{
    Library& lib = library();
    auto* runtime = qobject_cast<vqruntime::eBasic*>(lib.eBasic.data());
    // Reached too when the host's object has been deleted, since QPointer then reads null.
    if (!runtime) {
        if (!lib.ownEBasic)
            lib.ownEBasic = std::make_unique<vqruntime::eBasic>();
        lib.eBasic = lib.ownEBasic.get();
        runtime = lib.ownEBasic.get();
    }
    return runtime->Help(window, topic);
}

} // namespace menuworks
