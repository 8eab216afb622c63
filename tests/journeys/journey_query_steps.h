// Steps of the query dialog shared by the journeys: a row filled with one
// condition, and the answer to New View > Query that fills it and presses Ok.
#ifndef TESTS_JOURNEYS_JOURNEY_QUERY_STEPS_H
#define TESTS_JOURNEYS_JOURNEY_QUERY_STEPS_H

#include "journey_fixture.h"

#include <wx/string.h>

class QueryDialog;

namespace journeys {

// Chooses `field` in the query row and types `value` into the row's value,
// with the condition "equals".
void FillRow(QueryDialog* dialog, int row, const wxString& field, const wxString& value);

// The query dialog of New View > Query, filled with one condition; with a
// `saveAs` name the query is saved (Save Query) before Ok.
DialogScript::Answer AskQuery(DialogScript& dialogs, const wxString& field, const wxString& value,
                              const wxString& saveAs = wxString());

}  // namespace journeys

#endif  // TESTS_JOURNEYS_JOURNEY_QUERY_STEPS_H
