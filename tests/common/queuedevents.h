#ifndef QUEUEDEVENTS_H
#define QUEUEDEVENTS_H

// Handles the events queued so far: posted events, queued calls, timers that
// are due and deferred deletes. What a command left queued to run after it
// has then run, so that a test can check that it did no harm, without
// sleeping a guessed time. Timers that are not yet due are not waited for.
void handleQueuedEvents();

#endif // QUEUEDEVENTS_H
