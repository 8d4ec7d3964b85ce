#pragma once
// The lines each help button of the tester shows in its "Info" box.

#include <QString>
#include <QStringList>

namespace HelpTexts {

// Empty for a name that is no help button.
QStringList For(const QString& button);

}  // namespace HelpTexts
