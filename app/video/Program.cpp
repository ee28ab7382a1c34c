/*
 * Binds each reply key to the Program member that receives its value.
 */
#include "app/video/Program.h"

void Program::describeFields(ModelFieldList<Program>& f) {
    f.field("src", &Program::src)
        .field("columnId", &Program::columnId)
        .field("programScheduleId", &Program::programScheduleId)
        .field("image", &Program::image);
}
