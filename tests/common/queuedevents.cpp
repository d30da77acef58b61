#include "queuedevents.h"

#include <QCoreApplication>
#include <QEvent>

void handleQueuedEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Outside an event loop, deleteLater() waits for one to return to;
    // the test's own code stands where that loop would be.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
