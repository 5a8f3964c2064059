using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using System.Threading;
using System.Threading.Tasks;

// A small game that calls courier through clients/csharp/CourierClient.cs, for the tests: they
// compile a copy of the module with it, as a game would add it. Its command line:
//   CourierGame.exe [COURIER_PATH] achv NAME
//   CourierGame.exe [COURIER_PATH] statf NAME VALUE
//   CourierGame.exe [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
//   CourierGame.exe [COURIER_PATH] read [NAME...]            the same, then NAME VALUE lines
//   CourierGame.exe [COURIER_PATH] read-in-frames [NAME...]  read, while the game's loop runs
//   CourierGame.exe [COURIER_PATH] batch [OPERATION...]      prints the status and its ending
//   CourierGame.exe [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]
//   CourierGame.exe [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force [DETAIL...]
//   CourierGame.exe [COURIER_PATH] clearachv NAME            prints the status and its ending
//   CourierGame.exe [COURIER_PATH] overlay PAGE              prints the status and its ending
//   CourierGame.exe [COURIER_PATH] achievements [NAME...]
//   CourierGame.exe [COURIER_PATH] icons FOLDER [NAME...]
//   CourierGame.exe [COURIER_PATH] avatars FOLDER SIZE [STEAM_ID...]
//   CourierGame.exe [COURIER_PATH] entries LEADERBOARD HOW users STEAM_ID...
//   CourierGame.exe [COURIER_PATH] players|resetstats
//   CourierGame.exe [COURIER_PATH] globalstats DAYS NAME...
//   CourierGame.exe [COURIER_PATH] readuser STEAM_ID [NAME...]
//   CourierGame.exe [COURIER_PATH] session-others STEAM_ID BOARD DAYS STATISTIC
//   CourierGame.exe [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE
//   CourierGame.exe [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE
//   CourierGame.exe daily                                    prints today's board's name
//   CourierGame.exe check SCORE_TEXT                         prints the check value
// achv and statf start courier and do not wait for it. SCORE must be text that an int holds
// (SubmitScore takes an int, so it cannot be given any other value): other text prints "refused: "
// and why, and ends with status 2. read prints each value as true or false (an achievement), a
// number, or unknown; read-in-frames prints the same and the count of the frames its loop ran (a
// frame each 10 ms) on standard error; batch takes each operation as one argument ("-stats NumGames
// 12"). entries prints the status and its ending, then, on status 0, the board line, one line per
// entry (its details joined by commas, or -, and its name as the hex digits of its UTF-8 bytes, or
// unknown), the player's rank (or none) and the table; upload prints the status and its ending,
// then the platform's answer; achievements prints the status and its ending, then one line per
// name: unknown, or its state, unlock time, hidden or visible, the share with two decimals (or
// unknown), and the title and the description as the hex digits of their UTF-8 bytes (- when
// empty); icons prints the status and its ending, then one line per name: its icon file's path, or
// none, pending, unwritten or unknown; avatars, entries ... users, players, resetstats,
// globalstats, readuser and session-others print as the Python module's command line does (a
// STEAM_ID that a ulong cannot hold is refused as SCORE is). session runs one session as a game's loop would (a frame
// each 10 ms, no wait): unlocks ACHIEVEMENT, sets STATISTIC to VALUE, stores, reads both back,
// shows the leaderboards and ends, printing "ready" (or "not ready"), each request and its status
// and ending, the events that came before its reply, the values read (as read prints them) and last
// "ended" and courier's exit status and its ending; session-closed unlocks and sets, then closes
// courier's input without "end" and waits for courier to end. FIRST, LAST, DETAIL and VALUE are
// read as SCORE is. COURIER_PATH defaults to courier.exe (courier outside Windows) beside the
// running executable. The environment variable COURIER_SCORE_CHECK_SECRET replaces the development
// secret, so that the tests can match a courier built with another one, and COURIER_EXAMPLE_FRAMES
// has a session print the count of its frames on standard error; a game has its secret built in and
// reads no environment.
static class CourierGame
{
    static Courier courier;

    static readonly string[] Verbs =
    {
        "achv", "statf", "score", "read", "read-in-frames", "batch", "entries", "upload",
        "clearachv", "overlay",
        "achievements", "icons", "session", "session-closed", "daily", "check", "avatars",
        "players", "resetstats", "globalstats", "readuser", "session-others",
    };

    // TEXT as the hex digits of its UTF-8 bytes, or - when it is empty.
    static string Hex(string text)
    {
        return text.Length == 0 ? "-" : BitConverter.ToString(Encoding.UTF8.GetBytes(text))
            .Replace("-", "").ToLowerInvariant();
    }

    // NUMBERS as ints, or false (after printing "refused: " and why) when one is text that an int
    // cannot hold.
    static bool Integers(string[] texts, out int[] numbers)
    {
        numbers = new int[texts.Length];
        for (int i = 0; i < texts.Length; ++i)
        {
            if (!int.TryParse(texts[i], NumberStyles.AllowLeadingSign,
                    CultureInfo.InvariantCulture, out numbers[i]))
            {
                Console.WriteLine("refused: not a 32-bit integer: " + texts[i]);
                return false;
            }
        }
        return true;
    }

    // TEXTS as players' ids, or false (after printing "refused: " and why) when one is text that
    // a ulong cannot hold.
    static bool SteamIds(string[] texts, int start, out ulong[] ids)
    {
        ids = new ulong[Math.Max(texts.Length - start, 0)];
        for (int i = 0; i < ids.Length; ++i)
        {
            if (!ulong.TryParse(texts[start + i], NumberStyles.None, CultureInfo.InvariantCulture,
                    out ids[i]))
            {
                Console.WriteLine("refused: not a player id: " + texts[start + i]);
                return false;
            }
        }
        return true;
    }

    static string[] From(string[] texts, int start)
    {
        string[] rest = new string[Math.Max(texts.Length - start, 0)];
        Array.Copy(texts, texts.Length - rest.Length, rest, 0, rest.Length);
        return rest;
    }

    static string Shown(object value)
    {
        var achievement = value as Courier.UserAchievement;
        if (achievement != null)
            return (achievement.Unlocked ? "unlocked " : "locked ") + achievement.UnlockTime;
        return value == null ? "unknown"
            : value is float ? ((float)value).ToString("R", CultureInfo.InvariantCulture)
            : value.ToString().ToLowerInvariant();
    }

    static int ShowBoard(int status, Courier.Board board)
    {
        Console.WriteLine(status + " " + Courier.EndingName(status));
        if (board != null)
        {
            Console.WriteLine("board " + board.Count + " " + board.Sort + " " + board.Display);
            foreach (Courier.Entry entry in board.Entries)
            {
                string details = string.Join(",", Array.ConvertAll(entry.Details,
                    detail => detail.ToString(CultureInfo.InvariantCulture)));
                string name = entry.Name == null ? "unknown" : "name " + BitConverter.ToString(
                    Encoding.UTF8.GetBytes(entry.Name)).Replace("-", "").ToLowerInvariant();
                Console.WriteLine("entry " + entry.Rank + " " + entry.Score + " " +
                    entry.SteamId + " " + (entry.Me ? "me" : "other") + " " +
                    (details.Length > 0 ? details : "-") + " " + name);
            }
            int rank = Courier.PlayerRank(board);
            Console.WriteLine("rank " + (rank == 0 ? "none" : rank.ToString()));
            foreach (string line in Courier.BoardTable(board))
                Console.WriteLine(line);
        }
        return status == 0 ? 0 : 1;
    }

    static void ShowPlayers(int status, int? count)
    {
        Console.WriteLine(status + " " + Courier.EndingName(status));
        if (count != null)
            Console.WriteLine("players " + count);
    }

    static void ShowGlobalStats(int status, Dictionary<string, Courier.GlobalStat> stats,
        string[] names)
    {
        Console.WriteLine(status + " " + Courier.EndingName(status));
        foreach (string name in status == 0 ? names : new string[0])
        {
            Courier.GlobalStat stat;
            if (!stats.TryGetValue(name, out stat))
            {
                Console.WriteLine(name + " missing");
            }
            else if (stat == null)
            {
                Console.WriteLine(name + " unknown");
            }
            else
            {
                string[] days = stat.IsFloat
                    ? Array.ConvertAll(stat.FloatHistory, day => day.ToString("R",
                        CultureInfo.InvariantCulture))
                    : Array.ConvertAll(stat.History, day => day.ToString(
                        CultureInfo.InvariantCulture));
                Console.WriteLine(name + (stat.IsFloat ? " float " + stat.FloatTotal.ToString("R",
                    CultureInfo.InvariantCulture) : " int " + stat.Total) + " " +
                    (days.Length > 0 ? string.Join(",", days) : "-"));
            }
        }
    }

    static void ShowUserValues(int status, Dictionary<string, object> values, string[] names)
    {
        Console.WriteLine(status + " " + Courier.EndingName(status));
        foreach (string name in names.Length > 0 ? names : new List<string>(values.Keys).ToArray())
        {
            object value;
            Console.WriteLine(name + " " + (values.TryGetValue(name, out value) ? Shown(value)
                : "missing"));
        }
    }

    // Other players' answers in one session: the players online, an id's entry on a board, a
    // statistic's global totals and the id's value of it.
    static int RunOthersSession(ulong steamId, string leaderboard, int days, string statistic)
    {
        int frames = 0;
        CourierSession session = courier.StartSession();
        Frames(session.Ready, int.MaxValue, ref frames);
        Console.WriteLine(session.Ready.Result != null ? "ready" : "not ready");
        Task<CourierSession.Reply> reply = session.Send("-players -");
        Frames(reply, int.MaxValue, ref frames);
        Courier.Answer<int?> players = Courier.ParsePlayers(reply.Result.Status, reply.Result.Data);
        ShowPlayers(players.Status, players.Value);
        reply = session.Send("-entries - " + (leaderboard.Contains(" ") ? "\"" + leaderboard +
            "\"" : leaderboard) + " find users " + steamId);
        Frames(reply, int.MaxValue, ref frames);
        ShowBoard(reply.Result.Status, Courier.ParseBoard(reply.Result.Status,
            reply.Result.Data.ToArray()).Value);
        reply = session.Send("-globalstats - " + days + " " + statistic);
        Frames(reply, int.MaxValue, ref frames);
        ShowGlobalStats(reply.Result.Status, Courier.ReadGlobalStatValues(reply.Result.Data),
            new[] { statistic });
        reply = session.Send("-readuser - " + steamId + " " + statistic);
        Frames(reply, int.MaxValue, ref frames);
        ShowUserValues(reply.Result.Status, reply.Result.Status == 0
            ? Courier.ReadUserValues(reply.Result.Data) : new Dictionary<string, object>(),
            new[] { statistic });
        Task<int> ended = session.End();
        if (!Frames(ended, 1000, ref frames))
        {
            Console.WriteLine("still running");
            return 1;
        }
        session.Dispose();
        Console.WriteLine("ended " + ended.Result + " " + Courier.EndingName(ended.Result));
        return ended.Result == 0 ? 0 : 1;
    }

    // Runs the game's frames (10 ms each, its drawing) until TASK has completed, at most LIMIT.
    static bool Frames(Task task, int limit, ref int frames)
    {
        for (int frame = 0; frame < limit && !task.IsCompleted; ++frame, ++frames)
            Thread.Sleep(10);
        return task.IsCompleted;
    }

    // Prints WHAT and its reply once it has come, then the events taken meanwhile.
    static CourierSession.Reply Show(CourierSession session, string what,
        Task<CourierSession.Reply> reply, ref int frames)
    {
        Frames(reply, int.MaxValue, ref frames);
        Console.WriteLine(what + ": " + reply.Result.Status + " " +
            Courier.EndingName(reply.Result.Status));
        string told;
        while (session.TryGetEvent(out told))
            Console.WriteLine("event " + told);
        return reply.Result;
    }

    static int RunSession(bool whole, string achievement, string statistic, string value)
    {
        int[] numbers;
        if (!Integers(new[] { value }, out numbers))
            return 2;
        int frames = 0;
        CourierSession session = courier.StartSession();
        Frames(session.Ready, int.MaxValue, ref frames);
        Console.WriteLine(session.Ready.Result != null ? "ready" : "not ready");
        Show(session, "-achv " + achievement, session.Send("-achv " + achievement), ref frames);
        string stats = "-stats " + statistic + " " +
            numbers[0].ToString(CultureInfo.InvariantCulture);
        Show(session, stats, session.Send(stats), ref frames);
        Task<int> ended = session.Ended;
        if (whole)
        {
            Show(session, "store", session.Store(), ref frames);
            string read = "-read - " + achievement + " " + statistic;
            CourierSession.Reply reply = Show(session, read, session.Send(read), ref frames);
            Dictionary<string, object> values = reply.Status == 0 ? Courier.ReadValues(reply.Data)
                : new Dictionary<string, object>();
            foreach (string name in new[] { achievement, statistic })
            {
                object found;
                Console.WriteLine(name + " " + (!values.TryGetValue(name, out found) ? "missing"
                    : found == null ? "unknown"
                    : found is float ? ((float)found).ToString("R", CultureInfo.InvariantCulture)
                    : found.ToString().ToLowerInvariant()));
            }
            Show(session, "-showleaderboards", session.Send("-showleaderboards"), ref frames);
            ended = session.End();
        }
        else
        {
            session.Dispose();
        }
        if (!Frames(ended, 1000, ref frames))
        {
            Console.WriteLine("still running");
            return 1;
        }
        session.Dispose();
        string told;
        while (session.TryGetEvent(out told))
            Console.WriteLine("event " + told);
        Console.WriteLine("ended " + ended.Result + " " + Courier.EndingName(ended.Result));
        if (Environment.GetEnvironmentVariable("COURIER_EXAMPLE_FRAMES") != null)
            Console.Error.WriteLine("session: " + frames + " frames");
        return ended.Result == 0 ? 0 : 1;
    }

    // 1 when RUN, a run the game does not wait for, already failed to start courier.
    static int Started(Task<int> run)
    {
        return run.IsCompleted && run.Result == -1 ? 1 : 0;
    }

    static int Main(string[] args)
    {
        // Names are printed as UTF-8 whatever the locale the harness was started in.
        Console.OutputEncoding = new UTF8Encoding(false);
        int first = 0;
        string path = null;
        if (args.Length > 0 && Array.IndexOf(Verbs, args[0]) < 0)
        {
            path = args[0];
            first = 1;
        }
        courier = new Courier(path,
            Environment.GetEnvironmentVariable("COURIER_SCORE_CHECK_SECRET"));
        string verb = args.Length > first ? args[first] : "";
        string[] rest = new string[Math.Max(args.Length - first - 1, 0)];
        Array.Copy(args, args.Length - rest.Length, rest, 0, rest.Length);
        int count = rest.Length;
        if (verb == "achv" && count == 1)
            return Started(courier.UnlockAchievementAsync(rest[0]));
        if (verb == "statf" && count == 2)
        {
            float value = float.Parse(rest[1], CultureInfo.InvariantCulture);
            return Started(courier.SetFloatStatAsync(rest[0], value));
        }
        int[] numbers;
        if (verb == "score" && count == 2)
        {
            if (!Integers(new[] { rest[0] }, out numbers))
                return 2;
            int status = courier.SubmitScore(numbers[0], rest[1]);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            return status == 0 ? 0 : 1;
        }
        if (verb == "entries" && (count == 3 || count == 5) && rest[2] != "users")
        {
            string[] range = count == 5 ? new[] { rest[3], rest[4] } : new[] { "0", "0" };
            if (!Integers(range, out numbers))
                return 2;
            Courier.Board board;
            int status = courier.DownloadEntries(rest[0], rest[2], numbers[0], numbers[1], rest[1],
                out board);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            if (board != null)
            {
                Console.WriteLine("board " + board.Count + " " + board.Sort + " " + board.Display);
                foreach (Courier.Entry entry in board.Entries)
                {
                    string details = string.Join(",", Array.ConvertAll(entry.Details,
                        detail => detail.ToString(CultureInfo.InvariantCulture)));
                    string name = entry.Name == null ? "unknown" : "name " + BitConverter.ToString(
                        Encoding.UTF8.GetBytes(entry.Name)).Replace("-", "").ToLowerInvariant();
                    Console.WriteLine("entry " + entry.Rank + " " + entry.Score + " " +
                        entry.SteamId + " " + (entry.Me ? "me" : "other") + " " +
                        (details.Length > 0 ? details : "-") + " " + name);
                }
                int rank = Courier.PlayerRank(board);
                Console.WriteLine("rank " + (rank == 0 ? "none" : rank.ToString()));
                foreach (string line in Courier.BoardTable(board))
                    Console.WriteLine(line);
            }
            return status == 0 ? 0 : 1;
        }
        if (verb == "upload" && count >= 4 && (rest[3] == "best" || rest[3] == "force"))
        {
            string[] texts = new string[count - 3];
            texts[0] = rest[0];
            Array.Copy(rest, 4, texts, 1, count - 4);
            if (!Integers(texts, out numbers))
                return 2;
            int[] details = new int[count - 4];
            Array.Copy(numbers, 1, details, 0, details.Length);
            Courier.UploadResult result;
            int status;
            try
            {
                status = courier.UploadScore(numbers[0], rest[1], rest[3] == "force", details,
                    rest[2], out result);
            }
            catch (ArgumentException refusal)
            {
                Console.WriteLine("refused: " + refusal.Message);
                return 2;
            }
            Console.WriteLine(status + " " + Courier.EndingName(status));
            if (result != null)
            {
                Console.WriteLine("upload " + (result.Changed ? "changed" : "unchanged") + " " +
                    result.Score + " " + result.Rank + " " + result.PreviousRank);
            }
            return status == 0 ? 0 : 1;
        }
        if ((verb == "clearachv" || verb == "overlay") && count == 1)
        {
            int status = verb == "clearachv" ? courier.ClearAchievement(rest[0])
                : courier.OpenOverlay(rest[0]);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            return status == 0 ? 0 : 1;
        }
        if (verb == "achievements")
        {
            List<Courier.Achievement> achievements;
            int status = courier.ListAchievements(rest, out achievements);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            foreach (Courier.Achievement found in achievements)
            {
                Console.WriteLine(!found.Known ? found.Name + " unknown" : found.Name + " " +
                    (found.Unlocked ? "unlocked" : "locked") + " " + found.UnlockTime + " " +
                    (found.Hidden ? "hidden" : "visible") + " " + (found.Percent == null ? "unknown"
                        : found.Percent.Value.ToString("F2", CultureInfo.InvariantCulture)) + " " +
                    Hex(found.Title) + " " + Hex(found.Description));
            }
            return status == 0 ? 0 : 1;
        }
        if (verb == "icons" && count >= 1)
        {
            List<Courier.Icon> icons;
            string[] names = new string[count - 1];
            Array.Copy(rest, 1, names, 0, names.Length);
            int status = courier.SaveIcons(rest[0], names, out icons);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            foreach (Courier.Icon icon in icons)
                Console.WriteLine(icon.Name + " " + (icon.Path ?? icon.Outcome));
            return status == 0 ? 0 : 1;
        }
        ulong[] ids;
        try
        {
            if (verb == "entries" && count >= 3 && rest[2] == "users")
            {
                if (!SteamIds(rest, 3, out ids))
                    return 2;
                Courier.Board board;
                int status = courier.DownloadUserEntries(rest[0], ids, rest[1], out board);
                return ShowBoard(status, board);
            }
            if (verb == "avatars" && count >= 2)
            {
                if (!SteamIds(rest, 2, out ids))
                    return 2;
                List<Courier.Avatar> avatars;
                int status = courier.SaveAvatars(rest[0], rest[1], ids, out avatars);
                Console.WriteLine(status + " " + Courier.EndingName(status));
                foreach (Courier.Avatar avatar in avatars)
                    Console.WriteLine(avatar.SteamId + " " + (avatar.Path ?? avatar.Outcome));
                return status == 0 ? 0 : 1;
            }
            if (verb == "players" && count == 0)
            {
                int players;
                int status = courier.CountPlayers(out players);
                ShowPlayers(status, status == 0 ? (int?)players : null);
                return status == 0 ? 0 : 1;
            }
            if (verb == "resetstats" && count == 0)
            {
                int status = courier.ResetStats();
                Console.WriteLine(status + " " + Courier.EndingName(status));
                return status == 0 ? 0 : 1;
            }
            if (verb == "globalstats" && count >= 1)
            {
                if (!Integers(new[] { rest[0] }, out numbers))
                    return 2;
                Dictionary<string, Courier.GlobalStat> stats;
                int status = courier.ReadGlobalStats(numbers[0], From(rest, 1), out stats);
                ShowGlobalStats(status, stats, From(rest, 1));
                return status == 0 ? 0 : 1;
            }
            if (verb == "readuser" && count >= 1)
            {
                if (!SteamIds(new[] { rest[0] }, 0, out ids))
                    return 2;
                Dictionary<string, object> values;
                int status = courier.ReadUser(ids[0], From(rest, 1), out values);
                ShowUserValues(status, values, From(rest, 1));
                return status == 0 ? 0 : 1;
            }
            if (verb == "session-others" && count == 4)
            {
                if (!SteamIds(new[] { rest[0] }, 0, out ids) ||
                    !Integers(new[] { rest[2] }, out numbers))
                    return 2;
                return RunOthersSession(ids[0], rest[1], numbers[0], rest[3]);
            }
        }
        catch (ArgumentException refusal)
        {
            Console.WriteLine("refused: " + refusal.Message);
            return 2;
        }
        if ((verb == "session" || verb == "session-closed") && count == 3)
            return RunSession(verb == "session", rest[0], rest[1], rest[2]);
        if (verb == "daily" && count == 0)
        {
            Console.WriteLine(Courier.DailyBoard());
            return 0;
        }
        if (verb == "read" || verb == "read-in-frames")
        {
            Dictionary<string, object> values;
            int status;
            if (verb == "read")
            {
                status = courier.ReadBack(rest, out values);
            }
            else
            {
                // The game's loop: a frame each 10 ms, and a look at courier's answer in each.
                int frames = 0;
                var answer = courier.ReadBackAsync(rest);
                Frames(answer, int.MaxValue, ref frames);
                status = answer.Result.Status;
                values = answer.Result.Value;
                Console.Error.WriteLine("read: " + frames + " frames");
            }
            Console.WriteLine(status + " " + Courier.EndingName(status));
            string[] shownNames = rest.Length > 0 ? rest : new List<string>(values.Keys).ToArray();
            foreach (string name in shownNames)
            {
                object value;
                string shown = !values.TryGetValue(name, out value) ? "missing"
                    : value == null ? "unknown"
                    : value is float ? ((float)value).ToString("R", CultureInfo.InvariantCulture)
                    : value.ToString().ToLowerInvariant();
                Console.WriteLine(name + " " + shown);
            }
            return status == 0 ? 0 : 1;
        }
        if (verb == "batch")
        {
            int status = courier.SendBatch(rest);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            return status == 0 ? 0 : 1;
        }
        if (verb == "check" && count == 1)
        {
            Console.WriteLine(courier.CheckValue(rest[0]));
            return 0;
        }
        Console.Error.WriteLine(
            "usage: CourierGame.exe [COURIER_PATH] achv NAME\n" +
            "       CourierGame.exe [COURIER_PATH] statf NAME VALUE\n" +
            "       CourierGame.exe [COURIER_PATH] score SCORE LEADERBOARD\n" +
            "       CourierGame.exe [COURIER_PATH] read [NAME...]\n" +
            "       CourierGame.exe [COURIER_PATH] read-in-frames [NAME...]\n" +
            "       CourierGame.exe [COURIER_PATH] batch [OPERATION...]\n" +
            "       CourierGame.exe [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]\n" +
            "       CourierGame.exe [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force " +
            "[DETAIL...]\n" +
            "       CourierGame.exe [COURIER_PATH] clearachv NAME\n" +
            "       CourierGame.exe [COURIER_PATH] overlay PAGE\n" +
            "       CourierGame.exe [COURIER_PATH] achievements [NAME...]\n" +
            "       CourierGame.exe [COURIER_PATH] icons FOLDER [NAME...]\n" +
            "       CourierGame.exe [COURIER_PATH] avatars FOLDER SIZE [STEAM_ID...]\n" +
            "       CourierGame.exe [COURIER_PATH] entries LEADERBOARD HOW users STEAM_ID...\n" +
            "       CourierGame.exe [COURIER_PATH] players|resetstats\n" +
            "       CourierGame.exe [COURIER_PATH] globalstats DAYS NAME...\n" +
            "       CourierGame.exe [COURIER_PATH] readuser STEAM_ID [NAME...]\n" +
            "       CourierGame.exe [COURIER_PATH] session-others STEAM_ID BOARD DAYS STATISTIC\n" +
            "       CourierGame.exe [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE\n" +
            "       CourierGame.exe [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE\n" +
            "       CourierGame.exe daily\n" +
            "       CourierGame.exe check SCORE_TEXT");
        return 2;
    }
}
