#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

namespace testing_support {

// The child of `parent` (a window, a dialog) of type T with that object
// name, at any depth. A missing one fails the test, naming what was looked
// for and where, and gives nullptr.
template <typename T>
T* child(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromUtf8(name));
    if (!found)
        ADD_FAILURE() << "no " << T::staticMetaObject.className() << " named \"" << name << "\" in "
                      << parent.metaObject()->className() << " \"" << parent.objectName().toStdString() << "\"";
    return found;
}

} // namespace testing_support
