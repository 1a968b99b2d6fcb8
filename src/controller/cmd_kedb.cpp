/*
 * Has the shared KEDB object build its KPK database, ignoring the argument.
 */
#include "controller/controller.h"
#include "eval/kedb.h"

void Controller::CmdCreateKEDB::execute(std::string&) { KEDB::kedbObject.create_kpk_db(); }
