#include "platform/sdl/failure_report.h"

#include "platform/program_name.h"

void ReportFailure(std::string_view message) { TellUser(message); }
