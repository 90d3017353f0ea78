#pragma once

// The answers of message boxes and modal dialogs, with the values the
// program's callers compare against.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
