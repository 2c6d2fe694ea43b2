#include "persist/save/world_export.h"

#include <exception>

#include "core/errorlog.h"
#include "core/paths.h"
#include "persist/records/world_file.h"
#include "persist/save/folder_sync.h"
#include "persist/save_folders.h"
#include "persist/save_headers.h"

bool export_world(const std::string &folder, const std::string &title, std::string &error)
{
    error.clear();
    auto report = [&error](const std::string &why) {
        error = REGION_EXPORT_ERROR + (why.empty() ? std::string("Unknown exception") : why);
        errorlog_write_string(error);
        return false;
    };
    try {
        region_headerst header;
        fill_world_file_header(header, folder, title);
        create_folder(relative_pathst("save/current"));
        std::string why;
        if (!write_world_file(path_preferred(relative_pathst("save/current/world.dat")), header, why))
            return report(why);
        if (!sync_save_folder(folder, false)) return report("save/" + folder + " could not be replaced");
        clear_working_folder("save/current");
    } catch (const std::exception &failure) {
        return report(failure.what());
    }
    return true;
}
