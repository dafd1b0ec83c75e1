// tavlo: the game. With a display it opens a window; without one, or with
// --headless, it runs the same game offscreen, driven by a script.
#include "app/App.h"
#include "app/AppOptions.h"
#include "app/GrantDiamonds.h"
#include "app/SetUpdateInfo.h"
#include "engine/ScriptRunner.h"
#include "engine/render/RendererProbe.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstring>

#ifndef TAVLO_VERSION
// Used when the build defines no version. A build's own value must be a string literal too,
// because it is joined to "tavlo " at compile time, giving "tavlo 0.0.0" here.
#define TAVLO_VERSION "0.0.0"
#endif

// Takes one of four paths: the renderer child, set-update-info, grant-diamonds or the game itself.
// The child's single argument is matched before the parser exists, so it never meets the option
// rules below. The value returned is the exit status of the path taken.
int main(int argc, char** argv) {
    // A window's renderer asked for by the game itself (see RendererProbe).
    if (argc == 2 && std::strcmp(argv[1], engine::RendererProbe::kArgument) == 0)
        return engine::RendererProbe::RunChild();
    CLI::App cli{"Tavlo: dress up your animal friend, farm, draw and collect.", "tavlo"};
    cli.set_version_flag("--version", "tavlo " TAVLO_VERSION, "Print the version and exit");
    cli.footer(
        "Files:\n"
        "  saves, log, outboxes  --data-dir, else $XDG_DATA_HOME/tavlo (~/.local/share/tavlo)\n"
        "  settings (JSON)       --settings, else $XDG_CONFIG_HOME/tavlo/settings.json\n"
        "                        (~/.config/tavlo/settings.json); with --data-dir DIR:\n"
        "                        tavlo-settings.json beside DIR\n"
        "  game assets           beside the executable: assets/ or ../share/tavlo/assets\n"
        "\n"
        "Run 'tavlo COMMAND --help' for a command's options. Exit status: 0 done,\n"
        "1 a script command failed, 2 wrong usage or no data folder, 143 or 130\n"
        "stopped by SIGTERM or SIGINT (between two frames, quitting as a player's\n"
        "quit does: the save as it stands, pending purchases left to settle at the\n"
        "next launch; a second signal ends the game at once).");
    // The parser keeps references to these fields and fills them during cli.parse, so opt has to
    // outlive that call. A field whose option is not given keeps its default.
    AppOptions opt;
    cli.add_flag("--headless", opt.headless, "Run without a window (offscreen renderer, fixed 1/60 s frames)");
    cli.add_flag("--verbose", opt.verbose, "Also write the debug log to stderr");
    cli.add_flag("--bench", opt.bench, "Report the time to the first frame and frame times of a scripted walk");
    cli.add_option("--data-dir", opt.dataDir, "Folder for the save store, log and outboxes")->type_name("DIR");
    cli.add_option("--script", opt.scriptPath,
                   "Automation script to run (headless, or in the window; the run ends with it)")
        ->type_name("FILE");
    cli.add_option("--out", opt.outDir, "Folder for screenshots and dumps (default: DATA_DIR/out)")->type_name("DIR");
    cli.add_option("--settings", opt.settingsPath, "Settings file (JSON)")->type_name("FILE");
    cli.add_option("--dump", opt.dumpPath, "Write the scene tree and save store as JSON at the end")->type_name("FILE");
    cli.add_option("--lang", opt.lang, "Language: ja or en")->check(CLI::IsMember({"ja", "en"}));
    // A negative offset starts the clock in the past. The limit is the script runner's own, and a
    // number beyond it is a usage error with status 2.
    cli.add_option("--clock-offset", opt.clockOffset, "Start the wall clock this many seconds after now")
        ->type_name("SECONDS")
        ->check(CLI::Range(-engine::ScriptRunner::kMaxClockShiftSeconds, engine::ScriptRunner::kMaxClockShiftSeconds));
    cli.add_option("--seed", opt.seed, "Seed of the random source")->type_name("N");
    cli.add_option("--run-seconds", opt.runSeconds,
                   "Seconds to run: headless without a script, game seconds; in a window, real seconds (after the "
                   "script, if any)")
        ->type_name("SECONDS");

    // An operator command: paid diamonds for this installation, as a store purchase gives them.
    auto* grant = cli.add_subcommand("grant-diamonds", "Grant paid diamonds to this installation's backend account");
    int grantAmount = 0;
    std::string grantDir;
    // A positional argument, so it is written without dashes. The range ends at the largest 32-bit
    // int; 0 is refused here with status 2, before GrantDiamonds could return 1 for it.
    grant->add_option("N", grantAmount, "Number of paid diamonds")->required()->check(CLI::Range(1, 2147483647));
    // Kept apart from opt.dataDir so that the folder can stand on either side of the command:
    // "--data-dir D grant-diamonds 5" and "grant-diamonds 5 --data-dir D" mean the same.
    grant->add_option("--data-dir", grantDir, "The game's data folder (as given to the game)");

    // An operator command: the version the store offers, for the update notice.
    auto* update = cli.add_subcommand("set-update-info", "Set the version the store offers to a device type");
    UpdateInfoRequest updateInfo;
    update->add_option("--data-dir", updateInfo.dataDir, "The game's data folder (as given to the game)");
    // After the command name this option takes a value; before it, --version prints the program's
    // own version.
    update->add_option("--version", updateInfo.version, "The latest version offered, e.g. 1.2.0")->required();
    update->add_option("--store-url", updateInfo.storeUrl, "The store's web address");
    auto* linkOption = update->add_option("--store-link", updateInfo.storeLink,
                                          "What the notice's OK opens (default: the store URL; \"\" for none)");
    update->add_option("--device", updateInfo.device, "Device type of the entry (default Android)");

    try {
        // Help and version requests leave parse as exceptions, just as mistakes do. CallForHelp is
        // itself a ParseError, so its handler has to come first.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // The game's --help shows every command with its options; a command's
        // own --help shows just that command.
        const bool command = grant->parsed() || update->parsed();
        // After a command, cli.help() passes the request on to that command; the All mode writes
        // out the commands' options along with the game's.
        std::fputs(command ? cli.help().c_str() : cli.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        // --version ends here with status 0; a wrong option or value prints
        // what was wrong and exits 2, as command-line tools do.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    if (*update) {
        // Tells an omitted link from an empty one: without --store-link the count is 0 and the
        // store URL is used, while --store-link "" counts 1 and leaves the notice with no store to
        // open.
        updateInfo.storeLinkGiven = linkOption->count() > 0;
        updateInfo.dataDir = ResolveDataDir(updateInfo.dataDir.empty() ? opt.dataDir : updateInfo.dataDir);
        return SetUpdateInfo(updateInfo);
    }
    if (*grant) return GrantDiamonds(grantAmount, ResolveDataDir(grantDir.empty() ? opt.dataDir : grantDir));
    // Saves the folder as it was typed, possibly empty, before the next line replaces it with the
    // resolved one.
    opt.givenDataDir = opt.dataDir;
    opt.dataDir = ResolveDataDir(opt.dataDir);
    // The operator commands have returned by now, so they need no display and do not print this
    // notice.
    if (!opt.headless && NoDisplayAvailable()) {
        std::fprintf(stderr, "tavlo: no display found, running headless\n");
        opt.headless = true;
    }
    return RunGame(opt);
}
