// courier for a game written in C#: .NET, Mono, or Unity's scripting runtime. Add this file to the
// game as it is (Unity: under Assets/). It compiles with csc or mcs (C# 6).
//
//   var courier = new Courier();                  // courier beside the game's executable
//   int status = courier.SubmitScore(1500, "Highscores");              // waits for courier
//   Task<int> later = courier.SubmitScoreAsync(1500, "Highscores");    // does not wait
//   ... each frame: if (later.IsCompleted) { status = later.Result; ... }
//
// Every verb has a blocking form, which returns courier's exit status (-1: it could not be
// started, or its answer could not be read) and answers through out parameters, and an Async
// form, which starts courier before it returns and gives a Task that completes with the status
// (or an Answer: the status and the parsed answer) once courier has ended; the game looks at
// IsCompleted each frame, or awaits it. Courier.EndingName names each status
// (docs/exit-statuses.md has the table). Runs that are not waited for may reach the platform in
// another order than they were started in: when order matters, wait for each run, or send the
// operations in one batch. CourierSession (StartSession) keeps one courier for the game's run.

using System;
using System.Collections.Concurrent;
using System.Collections.Generic;
using System.ComponentModel;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using System.Threading;
using System.Threading.Tasks;

public sealed class Courier
{
    // The development build's secret.
    public const string DevelopmentSecret = "dev-secret12";

    static bool OnWindows
    {
        get { return Environment.OSVersion.Platform == PlatformID.Win32NT; }
    }

    // courier.exe (courier outside Windows) beside the game's executable: the folder
    // AppContext.BaseDirectory names. A Unity player's executable is elsewhere: pass
    // Path.Combine(Path.GetDirectoryName(Application.dataPath), "courier.exe") there.
    public static string DefaultPath
    {
        get
        {
            return Path.Combine(AppContext.BaseDirectory, OnWindows ? "courier.exe" : "courier");
        }
    }

    // The courier this object starts, and the 12-character secret it checks scores with
    // (COURIER_SCORE_CHECK_SECRET, set when it is built or by courier-configure). A game passes
    // the one of its release courier.
    public readonly string CourierPath;
    public readonly string Secret;

    // PATH null: DefaultPath; SECRET null: the development build's.
    public Courier(string path = null, string secret = null)
    {
        CourierPath = path ?? DefaultPath;
        Secret = secret ?? DevelopmentSecret;
    }

    // A status and the answer courier wrote (null unless there was one).
    public class Answer<T>
    {
        public int Status;
        public T Value;
    }

    // The MD5 digest of the score text followed by the secret, as 32 lower-case hex digits.
    public string CheckValue(string scoreText)
    {
        using (MD5 md5 = MD5.Create())
        {
            byte[] digest = md5.ComputeHash(Encoding.ASCII.GetBytes(scoreText + Secret));
            return BitConverter.ToString(digest).Replace("-", "").ToLowerInvariant();
        }
    }

    Process Start(string arguments)
    {
        var info = new ProcessStartInfo(CourierPath, arguments)
        {
            UseShellExecute = false,
            CreateNoWindow = true,
        };
        try
        {
            return Process.Start(info);
        }
        catch (Win32Exception)
        {
            return null; // courier is missing or could not start
        }
    }

    // WORK on a thread of its own (courier's run may last as long as the player keeps a notice
    // open), its continuations never on the game's thread unless it awaits there.
    static Task<T> Later<T>(Func<T> work)
    {
        return Task.Factory.StartNew(work, CancellationToken.None,
            TaskCreationOptions.LongRunning, TaskScheduler.Default);
    }

    // The blocking forms: TASK's result, or the exception it ended with as thrown (not in an
    // AggregateException).
    static T Wait<T>(Task<T> task)
    {
        return task.GetAwaiter().GetResult();
    }

    // Waits for COURIER (null: not started) and gives its exit status, or -1.
    static int Ended(Process courier)
    {
        if (courier == null)
            return -1;
        using (courier)
        {
            courier.WaitForExit();
            return courier.ExitCode;
        }
    }

    // Starts courier with ARGUMENTS now; the task is its exit status once it has ended (-1 at
    // once if it could not be started). FILE, when given, is removed then.
    Task<int> RunAsync(string arguments, string file = null)
    {
        Process courier = Start(arguments);
        if (courier == null)
        {
            if (file != null)
                File.Delete(file);
            return Task.FromResult(-1);
        }
        return Later(() =>
        {
            try
            {
                return Ended(courier);
            }
            finally
            {
                if (file != null)
                    File.Delete(file);
            }
        });
    }

    // Starts courier with VERB, the path element of a new answer file and ARGUMENTS now; the task
    // is PARSE of its status and (on status 0 or 28, which comes with the whole answer too) the
    // lines of its answer once it has ended. The answer file is removed then.
    Task<Answer<T>> RunForAnswerAsync<T>(string verb, string arguments,
        Func<int, string[], Answer<T>> parse)
    {
        string answer = Path.GetTempFileName();
        // No space after the path when there is nothing after it: courier would read an empty
        // element there.
        Process courier = Start(verb + " " + PathElement(answer) +
            (arguments.Length > 0 ? " " + arguments : ""));
        if (courier == null)
        {
            File.Delete(answer);
            return Task.FromResult(parse(-1, new string[0]));
        }
        return Later(() =>
        {
            try
            {
                int status = Ended(courier);
                return parse(status, status == 0 || status == 28
                    ? File.ReadAllText(answer, Encoding.UTF8).Split('\n') : new string[0]);
            }
            finally
            {
                File.Delete(answer);
            }
        });
    }

    // Unlocks the achievement NAME.
    public int UnlockAchievement(string name)
    {
        return Wait(UnlockAchievementAsync(name));
    }

    public Task<int> UnlockAchievementAsync(string name)
    {
        return RunAsync("-achv " + name);
    }

    // Sets the integer statistic NAME to VALUE (an int: every value it holds is one courier
    // takes), written in the invariant culture.
    public int SetStat(string name, int value)
    {
        return Wait(SetStatAsync(name, value));
    }

    public Task<int> SetStatAsync(string name, int value)
    {
        return RunAsync("-stats " + name + " " + value.ToString(CultureInfo.InvariantCulture));
    }

    // Sets the float statistic NAME to VALUE: "R" in the invariant culture writes the number as
    // courier reads it.
    public int SetFloatStat(string name, float value)
    {
        return Wait(SetFloatStatAsync(name, value));
    }

    public Task<int> SetFloatStatAsync(string name, float value)
    {
        return RunAsync("-statf " + name + " " + value.ToString("R", CultureInfo.InvariantCulture));
    }

    // Resets every statistic and achievement of the player.
    public int ClearAll()
    {
        return Wait(ClearAllAsync());
    }

    public Task<int> ClearAllAsync()
    {
        return RunAsync("-clear");
    }

    // Shows progress CURRENT of MAX towards the achievement NAME.
    public int Indicate(string name, int current, int max)
    {
        return Wait(IndicateAsync(name, current, max));
    }

    public Task<int> IndicateAsync(string name, int current, int max)
    {
        return RunAsync("-indicate " + name + " " + current.ToString(CultureInfo.InvariantCulture) +
            " " + max.ToString(CultureInfo.InvariantCulture));
    }

    // Submits SCORE (keep-best) with its check value; courier ends once the player has closed its
    // notice (when notices are on). The invariant culture writes a negative score with an ASCII
    // '-', whatever the player's.
    public int SubmitScore(int score, string leaderboard)
    {
        return Wait(SubmitScoreAsync(score, leaderboard));
    }

    public Task<int> SubmitScoreAsync(int score, string leaderboard)
    {
        string text = score.ToString(CultureInfo.InvariantCulture);
        return RunAsync("-score " + text + " " + leaderboard + " " + CheckValue(text));
    }

    // Opens the configured leaderboards page in the platform's overlay.
    public int ShowLeaderboards()
    {
        return Wait(ShowLeaderboardsAsync());
    }

    public Task<int> ShowLeaderboardsAsync()
    {
        return RunAsync("-showleaderboards");
    }

    // PATH as a path element: between double quotes, so that it may hold spaces. Outside Windows
    // the runtime splits the arguments into elements (dropping quotes that are not escaped) and
    // courier joins them with single spaces, so the quotes are escaped there.
    static string PathElement(string path)
    {
        if (OnWindows)
            return "\"" + path + "\"";
        return "\"\\\"" + path + "\\\"\"";
    }

    // LEADERBOARD as -entries and -upload take it (-score reads no quotes): a name that holds a
    // space between double quotes, passed as PathElement passes a path; any other name as it is.
    static string BoardElement(string leaderboard)
    {
        return leaderboard.Contains(" ") ? PathElement(leaderboard) : leaderboard;
    }

    // LEADERBOARD as courier reads it, on every system: quoted when it holds a space. The check
    // value of an upload covers the name so, quotes and all.
    static string BoardText(string leaderboard)
    {
        return leaderboard.Contains(" ") ? "\"" + leaderboard + "\"" : leaderboard;
    }

    // Reads the player's achievements and statistics NAMES (none: every achievement's state). On
    // status 0 VALUES maps each name to a bool (an achievement unlocked or not), an int or a float
    // (a statistic's value), or null (a name the platform does not know).
    public int ReadBack(string[] names, out Dictionary<string, object> values)
    {
        Answer<Dictionary<string, object>> answer = Wait(ReadBackAsync(names));
        values = answer.Value;
        return answer.Status;
    }

    public Task<Answer<Dictionary<string, object>>> ReadBackAsync(string[] names)
    {
        return RunForAnswerAsync("-read", string.Join(" ", names), (status, lines) =>
            new Answer<Dictionary<string, object>> { Status = status, Value = ReadValues(lines) });
    }

    // The VALUES of ReadBack from the LINES of -read's answer (a session's reply has them as its
    // data).
    public static Dictionary<string, object> ReadValues(IEnumerable<string> lines)
    {
        var values = new Dictionary<string, object>();
        foreach (string line in lines)
        {
            string[] part = line.Split(' ');
            if (part[0] == "achievement")
                values[part[1]] = part[2] == "unlocked";
            else if (part[0] == "int")
                values[part[1]] = int.Parse(part[2], CultureInfo.InvariantCulture);
            else if (part[0] == "float")
                values[part[1]] = ParseFloat(part[2]);
            else if (part[0] == "unknown")
                values[part[1]] = null;
        }
        return values;
    }

    // A float as courier writes it: as C does, with nan, inf and -inf for those that are no number.
    static float ParseFloat(string text)
    {
        if (text == "nan")
            return float.NaN;
        if (text == "inf" || text == "-inf")
            return text == "inf" ? float.PositiveInfinity : float.NegativeInfinity;
        return float.Parse(text, NumberStyles.Float, CultureInfo.InvariantCulture);
    }


    // Carries out OPERATIONS (lines such as "-achv ACH_WIN_ONE_GAME" or "-stats NumGames 12") in
    // one run of courier, in order, storing statistics once at the end. The batch goes through a
    // temporary file, removed when courier has ended.
    public int SendBatch(string[] operations)
    {
        return Wait(SendBatchAsync(operations));
    }

    public Task<int> SendBatchAsync(string[] operations)
    {
        string batch = Path.GetTempFileName();
        try
        {
            File.WriteAllText(batch, string.Join("\n", operations) + "\n");
        }
        catch (IOException)
        {
            File.Delete(batch);
            return Task.FromResult(-1);
        }
        return RunAsync("-batch " + PathElement(batch), batch);
    }

    // Takes the achievement NAME back from the player; meant for testing (a released game rarely
    // takes an achievement back). 13: no achievement of that name.
    public int ClearAchievement(string name)
    {
        return Wait(ClearAchievementAsync(name));
    }

    public Task<int> ClearAchievementAsync(string name)
    {
        return RunAsync("-clearachv " + name);
    }

    // Opens the platform's overlay at PAGE, one of the pages it names, spelt so: "Friends",
    // "Community", "Players", "Settings", "OfficialGameGroup", "Stats" or "Achievements". courier
    // ends as soon as the platform was asked. 26: a page the platform does not name.
    public int OpenOverlay(string page)
    {
        return Wait(OpenOverlayAsync(page));
    }

    public Task<int> OpenOverlayAsync(string page)
    {
        return RunAsync("-overlay " + page);
    }

    public class Entry
    {
        public int Rank, Score;
        public ulong SteamId;
        public bool Me; // the player's own entry
        public int[] Details;
        public string Name; // null when the platform did not know it in time
    }

    public class Board
    {
        public int Count; // entries on the board
        public string Sort, Display;
        public List<Entry> Entries = new List<Entry>();
    }

    // A display name as the answer of -entries writes it: \\ for a backslash, \xNN for a control
    // character.
    static string UnescapeName(string escaped)
    {
        var name = new StringBuilder();
        for (int i = 0; i < escaped.Length; ++i)
        {
            if (escaped[i] == '\\' && i + 1 < escaped.Length && escaped[i + 1] == 'x' &&
                i + 3 < escaped.Length)
            {
                name.Append((char)int.Parse(escaped.Substring(i + 2, 2), NumberStyles.HexNumber,
                    CultureInfo.InvariantCulture));
                i += 3;
            }
            else
            {
                name.Append(escaped[i]);
                if (escaped[i] == '\\')
                    ++i; // \\ is one backslash
            }
        }
        return name.ToString();
    }

    // Downloads entries of LEADERBOARD and waits for them. KIND "global" with FIRST and LAST (the
    // global ranks 1 and 10 for a top 10), "around" with FIRST and LAST (-4 and 5: four entries
    // before the player's, five after it), or "friends" (the player's friends, no numbers). HOW is
    // "find" (the board must exist) or "create:SORT:DISPLAY" (made when the game has none of that
    // name, such as a daily board: "create:descending:numeric"). Returns courier's exit status, or
    // -1 if it could not be started or wrote no answer (a courier older than 1.3.0 ends with 0 and
    // writes none); on status 0 BOARD holds the board, its entries in the platform's order (an
    // empty board is status 0 with no entries).
    public int DownloadEntries(string leaderboard, string kind, int first, int last, string how,
        out Board board)
    {
        Answer<Board> answer = Wait(DownloadEntriesAsync(leaderboard, kind, first, last, how));
        board = answer.Value;
        return answer.Status;
    }

    public Task<Answer<Board>> DownloadEntriesAsync(string leaderboard, string kind, int first,
        int last, string how)
    {
        string range = kind == "friends" ? kind : kind + " " +
            first.ToString(CultureInfo.InvariantCulture) + " " +
            last.ToString(CultureInfo.InvariantCulture);
        return RunForAnswerAsync("-entries", BoardElement(leaderboard) + " " + how + " " + range,
            ParseBoard);
    }

    // The answer of DownloadEntries from the LINES of -entries' answer (a session's reply has them
    // as its data).
    public static Answer<Board> ParseBoard(int status, string[] lines)
    {
        Board board = null;
        foreach (string line in lines)
        {
            string[] part = line.Split(' ');
            if (part[0] == "board")
            {
                board = new Board { Count = ParseInt(part[1]), Sort = part[2], Display = part[3] };
            }
            else if (part[0] == "entry" && board != null)
            {
                int details = ParseInt(part[5]);
                var entry = new Entry
                {
                    Rank = ParseInt(part[1]), Score = ParseInt(part[2]),
                    SteamId = ulong.Parse(part[3], CultureInfo.InvariantCulture),
                    Me = part[4] == "me", Details = new int[details],
                };
                for (int i = 0; i < details; ++i)
                    entry.Details[i] = ParseInt(part[6 + i]);
                if (part[6 + details] == "name")
                    entry.Name = UnescapeName(string.Join(" ", part, 7 + details,
                        part.Length - 7 - details));
                board.Entries.Add(entry);
            }
        }
        return new Answer<Board>
        {
            Status = status == 0 && board == null ? -1 : status, Value = board,
        };
    }

    static int ParseInt(string text)
    {
        return int.Parse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
    }

    // The player's global rank on a downloaded BOARD, or 0 when the player has no entry on it.
    public static int PlayerRank(Board board)
    {
        foreach (Entry entry in board.Entries)
        {
            if (entry.Me)
                return entry.Rank;
        }
        return 0;
    }

    // The lines of a table of a downloaded BOARD (such as its top 10), for the game to show:
    // rank, score and name (? when unknown), the player's own line marked with <.
    public static List<string> BoardTable(Board board)
    {
        var table = new List<string>();
        foreach (Entry entry in board.Entries)
        {
            table.Add(string.Format(CultureInfo.InvariantCulture, "{0,4} {1,11} {2}{3}", entry.Rank,
                entry.Score, entry.Name ?? "?", entry.Me ? " <" : ""));
        }
        return table;
    }

    public class UploadResult
    {
        public bool Changed; // whether the board took the score
        public int Score, Rank; // the player's global rank now
        public int PreviousRank; // 0 when the player had none
    }

    // Uploads SCORE to LEADERBOARD with up to 64 DETAILS (ints the board keeps beside the score)
    // and waits for the platform's answer, without a notice. FORCE replaces the player's score
    // even by a worse one; otherwise the platform keeps the best. HOW as for DownloadEntries
    // ("create:descending:numeric" makes a daily board on its first score). Returns courier's
    // exit status, or -1 if it could not be started or wrote no answer (as DownloadEntries); on
    // status 0 RESULT holds the platform's answer. Throws ArgumentException, without starting
    // courier, for more than 64 details.
    public int UploadScore(int score, string leaderboard, bool force, int[] details, string how,
        out UploadResult result)
    {
        Answer<UploadResult> answer =
            Wait(UploadScoreAsync(score, leaderboard, force, details, how));
        result = answer.Value;
        return answer.Status;
    }

    public Task<Answer<UploadResult>> UploadScoreAsync(int score, string leaderboard, bool force,
        int[] details, string how)
    {
        if (details.Length > 64)
            throw new ArgumentException("more than 64 details: " + details.Length);
        string scoreText = score.ToString(CultureInfo.InvariantCulture);
        string rest = " " + how + " " + (force ? "force" : "best");
        string detailText = "";
        foreach (int detail in details)
            detailText += " " + detail.ToString(CultureInfo.InvariantCulture);
        // The check value covers the score, the board, how it is found, the method and every
        // detail.
        string check = CheckValue(scoreText + " " + BoardText(leaderboard) + rest + detailText);
        return RunForAnswerAsync("-upload", scoreText + " " + BoardElement(leaderboard) + rest +
            " " + check + detailText, ParseUpload);
    }

    static Answer<UploadResult> ParseUpload(int status, string[] lines)
    {
        UploadResult result = null;
        foreach (string line in lines)
        {
            string[] part = line.Split(' ');
            if (part[0] == "upload")
            {
                result = new UploadResult
                {
                    Changed = part[1] == "changed", Score = ParseInt(part[2]),
                    Rank = ParseInt(part[3]), PreviousRank = ParseInt(part[4]),
                };
            }
        }
        return new Answer<UploadResult>
        {
            Status = status == 0 && result == null ? -1 : status, Value = result,
        };
    }

    // The name of today's board (UTC), for a game with a board a day: upload to it and download
    // it with the HOW "create:descending:numeric", and the first score of the day makes it.
    public static string DailyBoard()
    {
        return "Daily_" + DateTime.UtcNow.ToString("yyyyMMdd", CultureInfo.InvariantCulture);
    }

    // What the platform says of one achievement (-achievements).
    public class Achievement
    {
        public string Name;
        public bool Known; // false: the platform does not know the name, and nothing below is set
        public bool Unlocked, Hidden;
        public long UnlockTime; // Unix seconds; 0 when locked, or unlocked before it kept times
        public float? Percent; // the share of players who have it, 0 to 100; null: not given
        public string Title = "", Description = "";
    }

    // Asks courier what the platform says of the achievements NAMES (none: every achievement of
    // the game) and waits for the answer. Returns courier's exit status, or -1 if it could not be
    // started or wrote no answer (as DownloadEntries); on status 0 ACHIEVEMENTS holds one per name,
    // in the answer's order, the texts with the escapes undone.
    public int ListAchievements(string[] names, out List<Achievement> achievements)
    {
        Answer<List<Achievement>> answer = Wait(ListAchievementsAsync(names));
        achievements = answer.Value;
        return answer.Status;
    }

    public Task<Answer<List<Achievement>>> ListAchievementsAsync(string[] names)
    {
        bool asked = names.Length > 0;
        return RunForAnswerAsync("-achievements", string.Join(" ", names),
            (status, lines) => ParseAchievements(status, lines, asked));
    }

    static Answer<List<Achievement>> ParseAchievements(int status, string[] lines, bool asked)
    {
        var achievements = new List<Achievement>();
        Achievement last = null;
        foreach (string line in lines)
        {
            string[] part = line.Split(new[] { ' ' }, 3);
            if (part[0] == "achievement")
            {
                string[] value = part[2].Split(' ');
                last = new Achievement
                {
                    Name = part[1], Known = true, Unlocked = value[0] == "unlocked",
                    UnlockTime = long.Parse(value[1], CultureInfo.InvariantCulture),
                    Hidden = value[2] == "hidden",
                    Percent = value[3] == "unknown" ? (float?)null
                        : float.Parse(value[3], NumberStyles.Float, CultureInfo.InvariantCulture),
                };
                achievements.Add(last);
            }
            else if (part[0] == "title" && last != null && last.Name == part[1])
                last.Title = UnescapeName(part[2]);
            else if (part[0] == "description" && last != null && last.Name == part[1])
                last.Description = UnescapeName(part[2]);
            else if (part[0] == "unknown")
                achievements.Add(new Achievement { Name = part[1] });
        }
        return new Answer<List<Achievement>>
        {
            Status = status == 0 && achievements.Count == 0 && asked ? -1 : status,
            Value = achievements,
        };
    }

    // What became of one achievement's icon (-icons).
    public class Icon
    {
        public string Name;
        // "file" (saved: Path names it), "none" (no icon), "pending" (the platform had not sent it
        // yet: try again later), "unwritten" (the file could not be written) or "unknown" (no
        // achievement of the game)
        public string Outcome;
        public string Path; // FOLDER joined with the file's name; null unless saved
    }

    // Saves the icons of the achievements NAMES (none: every achievement of the game), as the
    // player's state shows them, as PNG files in FOLDER, a folder that exists, and waits for
    // courier. Returns courier's exit status, or -1 if it could not be started or wrote no answer
    // (as DownloadEntries); on status 0 or 28 ICONS holds one per name, in the answer's order. Run
    // it again after an unlock for the unlocked picture.
    public int SaveIcons(string folder, string[] names, out List<Icon> icons)
    {
        Answer<List<Icon>> answer = Wait(SaveIconsAsync(folder, names));
        icons = answer.Value;
        return answer.Status;
    }

    public Task<Answer<List<Icon>>> SaveIconsAsync(string folder, string[] names)
    {
        string arguments = PathElement(folder) + (names.Length > 0 ? " " : "") +
            string.Join(" ", names);
        bool asked = names.Length > 0;
        return RunForAnswerAsync("-icons", arguments,
            (status, lines) => ParseIcons(status, lines, folder, asked));
    }

    static Answer<List<Icon>> ParseIcons(int status, string[] lines, string folder, bool asked)
    {
        var icons = new List<Icon>();
        foreach (string line in lines)
        {
            string[] part = line.Split(' ');
            if (part[0] == "icon")
            {
                bool saved = Array.IndexOf(new[] { "none", "pending", "unwritten" }, part[2]) < 0;
                icons.Add(new Icon
                {
                    Name = part[1], Outcome = saved ? "file" : part[2],
                    Path = saved ? System.IO.Path.Combine(folder, part[2]) : null,
                });
            }
            else if (part[0] == "unknown")
                icons.Add(new Icon { Name = part[1], Outcome = "unknown" });
        }
        return new Answer<List<Icon>>
        {
            Status = status == 0 && icons.Count == 0 && asked ? -1 : status, Value = icons,
        };
    }

    // Resets the player's statistics and keeps the achievements (-resetstats; in a batch, the line
    // "-resetstats").
    public int ResetStats()
    {
        return Wait(ResetStatsAsync());
    }

    public Task<int> ResetStatsAsync()
    {
        return RunAsync("-resetstats");
    }

    // The elements of STEAMIDS (players' ids, not 0), from LEAST to 100 of them. Throws
    // ArgumentException, before courier is started, for an id 0 or a count outside that.
    static string SteamIdElements(ulong[] steamIds, int least)
    {
        if (steamIds.Length < least || steamIds.Length > 100)
        {
            throw new ArgumentException(steamIds.Length + " player ids: " + least +
                " to 100 are taken");
        }
        var texts = new string[steamIds.Length];
        for (int i = 0; i < steamIds.Length; ++i)
            texts[i] = SteamIdElement(steamIds[i]);
        return string.Join(" ", texts);
    }

    static string SteamIdElement(ulong steamId)
    {
        if (steamId == 0)
            throw new ArgumentException("not a player id: 0");
        return steamId.ToString(CultureInfo.InvariantCulture);
    }

    // Downloads the entries of the players STEAMIDS (1 to 100) on LEADERBOARD and waits for them:
    // answered as DownloadEntries (a player without an entry has none). HOW as there. Throws
    // ArgumentException, without starting courier, for an id 0 or a count outside 1 to 100.
    public int DownloadUserEntries(string leaderboard, ulong[] steamIds, string how,
        out Board board)
    {
        Answer<Board> answer = Wait(DownloadUserEntriesAsync(leaderboard, steamIds, how));
        board = answer.Value;
        return answer.Status;
    }

    public Task<Answer<Board>> DownloadUserEntriesAsync(string leaderboard, ulong[] steamIds,
        string how)
    {
        string ids = SteamIdElements(steamIds, 1);
        return RunForAnswerAsync("-entries", BoardElement(leaderboard) + " " + how + " users " +
            ids, ParseBoard);
    }

    // The number of players in the game now, in COUNT on status 0 (32: the platform did not
    // count them). -1 as DownloadEntries.
    public int CountPlayers(out int count)
    {
        Answer<int?> answer = Wait(CountPlayersAsync());
        count = answer.Value ?? 0;
        return answer.Status;
    }

    public Task<Answer<int?>> CountPlayersAsync()
    {
        return RunForAnswerAsync("-players", "", ParsePlayers);
    }

    // The answer of CountPlayers from the LINES of -players' answer (a session's reply has them
    // as its data).
    public static Answer<int?> ParsePlayers(int status, IEnumerable<string> lines)
    {
        int? count = null;
        foreach (string line in lines)
        {
            string[] part = line.Split(' ');
            if (part[0] == "players" && part.Length == 2)
                count = ParseInt(part[1]);
        }
        return new Answer<int?>
        {
            Status = status == 0 && count == null ? -1 : status, Value = count,
        };
    }

    // A statistic's totals over every player (-globalstats): an int statistic's in Total and
    // History, a float one's in FloatTotal and FloatHistory; the days today's first.
    public class GlobalStat
    {
        public bool IsFloat;
        public long Total;
        public double FloatTotal;
        public long[] History = new long[0];
        public double[] FloatHistory = new double[0];
    }

    // The totals of the statistics NAMES (at least one), and when DAYS (0 to 60) is not 0, their
    // totals of up to DAYS last days. On status 0 STATS maps each name to its GlobalStat, or null
    // (no global statistic of that name); 31: the platform did not send them. Throws
    // ArgumentException, without starting courier, for DAYS outside 0 to 60 or no name.
    public int ReadGlobalStats(int days, string[] names, out Dictionary<string, GlobalStat> stats)
    {
        Answer<Dictionary<string, GlobalStat>> answer = Wait(ReadGlobalStatsAsync(days, names));
        stats = answer.Value;
        return answer.Status;
    }

    public Task<Answer<Dictionary<string, GlobalStat>>> ReadGlobalStatsAsync(int days,
        string[] names)
    {
        if (days < 0 || days > 60)
            throw new ArgumentException("not 0 to 60 days: " + days);
        if (names.Length == 0)
            throw new ArgumentException("no statistic named");
        return RunForAnswerAsync("-globalstats", days.ToString(CultureInfo.InvariantCulture) +
            " " + string.Join(" ", names), (status, lines) =>
            new Answer<Dictionary<string, GlobalStat>>
            {
                Status = status,
                Value = status == 0 ? ReadGlobalStatValues(lines)
                    : new Dictionary<string, GlobalStat>(),
            });
    }

    // The STATS of ReadGlobalStats from the LINES of -globalstats' answer (a session's reply has
    // them as its data).
    public static Dictionary<string, GlobalStat> ReadGlobalStatValues(IEnumerable<string> lines)
    {
        var stats = new Dictionary<string, GlobalStat>();
        foreach (string line in lines)
        {
            string[] part = line.Split(' ');
            GlobalStat stat;
            if (part[0] == "int" || part[0] == "float")
            {
                stat = new GlobalStat { IsFloat = part[0] == "float" };
                if (stat.IsFloat)
                    stat.FloatTotal = ParseDouble(part[2]);
                else
                    stat.Total = long.Parse(part[2], NumberStyles.AllowLeadingSign,
                        CultureInfo.InvariantCulture);
                stats[part[1]] = stat;
            }
            else if (part[0] == "history" && stats.TryGetValue(part[1], out stat) && stat != null)
            {
                int days = part.Length - 3;
                stat.History = new long[stat.IsFloat ? 0 : days];
                stat.FloatHistory = new double[stat.IsFloat ? days : 0];
                for (int i = 0; i < days; ++i)
                {
                    if (stat.IsFloat)
                        stat.FloatHistory[i] = ParseDouble(part[3 + i]);
                    else
                        stat.History[i] = long.Parse(part[3 + i], NumberStyles.AllowLeadingSign,
                            CultureInfo.InvariantCulture);
                }
            }
            else if (part[0] == "unknown")
            {
                stats[part[1]] = null;
            }
        }
        return stats;
    }

    static double ParseDouble(string text)
    {
        if (text == "nan")
            return double.NaN;
        if (text == "inf" || text == "-inf")
            return text == "inf" ? double.PositiveInfinity : double.NegativeInfinity;
        return double.Parse(text, NumberStyles.Float, CultureInfo.InvariantCulture);
    }

    // Another player's achievement (-readuser): its state and unlock time (Unix seconds; 0 when
    // locked).
    public class UserAchievement
    {
        public bool Unlocked;
        public long UnlockTime;
    }

    // Reads the achievements and statistics NAMES (none: every achievement of the game) of the
    // player STEAMID, as ReadBack reads the player's own: on status 0 VALUES maps each name to a
    // UserAchievement, an int or a float (a statistic; a name that is both gives its statistic's
    // value), or null (a name the platform does not know); 33: the platform did not send them (as
    // for a player who keeps them private). Throws ArgumentException for the id 0.
    public int ReadUser(ulong steamId, string[] names, out Dictionary<string, object> values)
    {
        Answer<Dictionary<string, object>> answer = Wait(ReadUserAsync(steamId, names));
        values = answer.Value;
        return answer.Status;
    }

    public Task<Answer<Dictionary<string, object>>> ReadUserAsync(ulong steamId, string[] names)
    {
        string id = SteamIdElement(steamId);
        return RunForAnswerAsync("-readuser", id + (names.Length > 0 ? " " : "") +
            string.Join(" ", names), (status, lines) => new Answer<Dictionary<string, object>>
            {
                Status = status,
                Value = status == 0 ? ReadUserValues(lines) : new Dictionary<string, object>(),
            });
    }

    // The VALUES of ReadUser from the LINES of -readuser's answer (a session's reply has them as
    // its data).
    public static Dictionary<string, object> ReadUserValues(IEnumerable<string> lines)
    {
        var values = new Dictionary<string, object>();
        foreach (string line in lines)
        {
            string[] part = line.Split(' ');
            if (part[0] == "achievement" && part.Length == 4)
            {
                values[part[1]] = new UserAchievement
                {
                    Unlocked = part[2] == "unlocked",
                    UnlockTime = long.Parse(part[3], CultureInfo.InvariantCulture),
                };
            }
            else
            {
                foreach (KeyValuePair<string, object> value in ReadValues(new[] { line }))
                    values[value.Key] = value.Value;
            }
        }
        return values;
    }

    // What became of one player's avatar (-avatars).
    public class Avatar
    {
        public ulong SteamId;
        // "file" (saved: Path names it), "none" (no avatar), "pending" (not loaded in time: try
        // again later) or "unwritten" (the file could not be written)
        public string Outcome;
        public string Path; // FOLDER joined with the file's name; null unless saved
    }

    // Saves the avatars of the players STEAMIDS (up to 100; none: the player's own) at SIZE
    // ("small", "medium" or "large": 32, 64 or 184 pixels square) as PNG files in FOLDER, a
    // folder that exists, and waits for courier. On status 0 or 28 (a file not written) AVATARS
    // holds one per id asked for, in order. -1 as DownloadEntries. Throws ArgumentException,
    // without starting courier, for another SIZE, an id 0 or more than 100 ids.
    public int SaveAvatars(string folder, string size, ulong[] steamIds, out List<Avatar> avatars)
    {
        Answer<List<Avatar>> answer = Wait(SaveAvatarsAsync(folder, size, steamIds));
        avatars = answer.Value;
        return answer.Status;
    }

    public Task<Answer<List<Avatar>>> SaveAvatarsAsync(string folder, string size,
        ulong[] steamIds)
    {
        if (Array.IndexOf(new[] { "small", "medium", "large" }, size) < 0)
            throw new ArgumentException("not an avatar size: " + size);
        string ids = SteamIdElements(steamIds, 0);
        return RunForAnswerAsync("-avatars", PathElement(folder) + " " + size +
            (ids.Length > 0 ? " " + ids : ""),
            (status, lines) => ParseAvatars(status, lines, folder));
    }

    // The answer of SaveAvatars from the LINES of -avatars' answer (a session's reply has them as
    // its data: FOLDER the one it named).
    public static Answer<List<Avatar>> ParseAvatars(int status, IEnumerable<string> lines,
        string folder)
    {
        var avatars = new List<Avatar>();
        foreach (string line in lines)
        {
            string[] part = line.Split(' ');
            if (part[0] != "avatar" || part.Length != 3)
                continue;
            bool saved = Array.IndexOf(new[] { "none", "pending", "unwritten" }, part[2]) < 0;
            avatars.Add(new Avatar
            {
                SteamId = ulong.Parse(part[1], CultureInfo.InvariantCulture),
                Outcome = saved ? "file" : part[2],
                Path = saved ? System.IO.Path.Combine(folder, part[2]) : null,
            });
        }
        return new Answer<List<Avatar>>
        {
            Status = status == 0 && avatars.Count == 0 ? -1 : status, Value = avatars,
        };
    }

    // The name of each exit status of courier (docs/exit-statuses.md), for the game's log or to
    // choose its own message; -1 is ours: "could not be started".
    static readonly string[] Endings =
    {
        "done", "no-interface", "too-few-arguments", "no-platform-library", "not-initialised",
        "check-refused", "no-such-leaderboard", "no-leaderboard-handle", "upload-refused",
        "find-timed-out", "upload-timed-out", "find-failed", "upload-failed", "operation-refused",
        "store-refused", "not-a-finite-number", "stats-not-received", "answer-not-written",
        "batch-unreadable", "batch-line-refused", "stored-values-rejected", "store-failed",
        "store-not-confirmed", "argument-refused", "download-timed-out", "download-failed",
        "overlay-page-unknown", "icon-folder-unusable", "icon-not-written", "out-of-memory",
        "not-a-request", "global-stats-not-received", "players-not-counted",
        "user-stats-not-received",
    };

    public static string EndingName(int status)
    {
        // 127: the system's loader could not start courier (Linux: a library it needs is missing).
        if (status == -1 || status == 127)
            return "not-started";
        return status >= 0 && status < Endings.Length ? Endings[status] : "unknown";
    }

    // One courier for the game's whole run: see CourierSession.
    public CourierSession StartSession()
    {
        return CourierSession.Start(CourierPath);
    }
}

// One courier for the game's whole run (courier -session): requests on its standard input, one
// line each, answered on its standard output. Nothing here waits: each request is a Task the game
// looks at each frame (IsCompleted) or awaits, and events wait in a queue for the game to take.
public sealed class CourierSession : IDisposable
{
    // Courier's answer to one request: its status (the same numbers as a run's; -1 when courier
    // ended before it answered, or could not be written to) and the lines its verb answered on
    // standard output, in order (those of "-read - NAME...", for one).
    public class Reply
    {
        public int Status;
        public List<string> Data = new List<string>();
    }

    readonly Process process;
    readonly StreamWriter input;
    readonly object gate = new object(); // guards pending, nextId and over
    readonly object writing = new object(); // one request line at a time
    readonly Dictionary<string, KeyValuePair<Reply, TaskCompletionSource<Reply>>> pending =
        new Dictionary<string, KeyValuePair<Reply, TaskCompletionSource<Reply>>>();
    readonly ConcurrentQueue<string> events = new ConcurrentQueue<string>();
    readonly TaskCompletionSource<string> ready = NewSource<string>();
    readonly TaskCompletionSource<int> ended = NewSource<int>();
    long nextId;
    bool over; // courier's output has ended, or its input cannot be written to

    // Continuations run on the thread pool, never on the thread that reads courier's output.
    static TaskCompletionSource<T> NewSource<T>()
    {
        return new TaskCompletionSource<T>(TaskCreationOptions.RunContinuationsAsynchronously);
    }

    CourierSession(Process process)
    {
        this.process = process;
        if (process == null)
        {
            over = true;
            ready.SetResult(null);
            ended.SetResult(-1);
            return;
        }
        // UTF-8 without a byte-order mark, which courier would read as part of the first id.
        input = new StreamWriter(process.StandardInput.BaseStream, new UTF8Encoding(false))
        {
            NewLine = "\n",
            AutoFlush = true,
        };
        new Thread(ReadOutput) { IsBackground = true, Name = "courier session" }.Start();
    }

    // Starts courier -session (COURIER_PATH: null for Courier.DefaultPath). If it could not be
    // started, Ready is null, Ended -1 and every request -1.
    public static CourierSession Start(string courierPath = null)
    {
        var info = new ProcessStartInfo(courierPath ?? Courier.DefaultPath, "-session")
        {
            UseShellExecute = false,
            CreateNoWindow = true,
            RedirectStandardInput = true,
            RedirectStandardOutput = true,
            StandardOutputEncoding = new UTF8Encoding(false),
        };
        Process process;
        try
        {
            process = Process.Start(info);
        }
        catch (Win32Exception)
        {
            process = null; // courier is missing or could not start
        }
        return new CourierSession(process);
    }

    // The version courier names in its "ready" line; null when it ended without one (Ended: 3, no
    // platform library; 4, the platform could not be initialised).
    public Task<string> Ready
    {
        get { return ready.Task; }
    }

    // Courier's exit status once it has ended: the last store's status (0 when none was needed),
    // or 17 when its standard output failed.
    public Task<int> Ended
    {
        get { return ended.Task; }
    }

    // Sends REQUEST, a verb and its elements exactly as on a command line ("-achv ACH_WIN",
    // "-read - ACH_WIN NumGames"), or "store" (statistics are stored only then and at the end).
    // Requests are carried out in the order they are sent. A write waits only when courier has
    // left a whole pipe's buffer of requests unread.
    public Task<Reply> Send(string request)
    {
        var answer = NewSource<Reply>();
        string id = null;
        lock (gate)
        {
            if (!over && request.IndexOfAny(new[] { '\n', '\r' }) < 0)
            {
                id = (++nextId).ToString(CultureInfo.InvariantCulture);
                pending[id] = new KeyValuePair<Reply, TaskCompletionSource<Reply>>(new Reply(),
                    answer);
            }
        }
        if (id == null)
        {
            answer.SetResult(new Reply { Status = -1 });
            return answer.Task;
        }
        try
        {
            lock (writing)
                input.Write(id + " " + request + "\n");
        }
        catch (IOException)
        {
            NotWritten(id, answer); // courier has closed its input (the runtime ignores SIGPIPE)
        }
        catch (ObjectDisposedException)
        {
            NotWritten(id, answer); // the session was disposed meanwhile
        }
        return answer.Task;
    }

    void NotWritten(string id, TaskCompletionSource<Reply> answer)
    {
        lock (gate)
        {
            over = true;
            pending.Remove(id);
        }
        answer.TrySetResult(new Reply { Status = -1 });
    }

    // Stores the statistics now; an event "stored STATUS" tells the platform's answer.
    public Task<Reply> Store()
    {
        return Send("store");
    }

    // Ends the session: courier stores what is pending and ends. The task is its exit status.
    public Task<int> End()
    {
        Send("end");
        return Ended;
    }

    // The next event courier told, without its "event " ("stored 0", "achievement ACH_WIN 0 0",
    // "overlay shown"); false when there is none now.
    public bool TryGetEvent(out string told)
    {
        return events.TryDequeue(out told);
    }

    // Closes courier's input without waiting: courier stores what is pending and ends.
    public void Dispose()
    {
        lock (gate)
            over = true;
        lock (writing)
        {
            if (input != null)
                input.Dispose();
        }
    }

    // The thread that reads courier's lines, told apart by their first field.
    void ReadOutput()
    {
        string line;
        while ((line = ReadLine()) != null)
        {
            string[] field = line.Split(new[] { ' ' }, 3);
            bool data = line.StartsWith("data ", StringComparison.Ordinal);
            if (field[0] == "ready")
            {
                ready.TrySetResult(field.Length > 1 ? field[1] : "");
            }
            else if (field[0] == "event" && field.Length > 1)
            {
                events.Enqueue(line.Substring(6));
            }
            else if (data || line.StartsWith("done ", StringComparison.Ordinal))
            {
                KeyValuePair<Reply, TaskCompletionSource<Reply>> request;
                lock (gate)
                {
                    if (!pending.TryGetValue(field[1], out request))
                        continue;
                    if (!data)
                        pending.Remove(field[1]); // its last line
                }
                if (data)
                {
                    request.Key.Data.Add(field.Length > 2 ? field[2] : "");
                    continue;
                }
                int status;
                request.Key.Status = field.Length > 2 && int.TryParse(field[2], NumberStyles.None,
                    CultureInfo.InvariantCulture, out status) ? status : -1;
                request.Value.TrySetResult(request.Key);
            }
        }
        process.WaitForExit();
        int exitCode = process.ExitCode;
        process.Dispose();
        List<TaskCompletionSource<Reply>> left = new List<TaskCompletionSource<Reply>>();
        lock (gate)
        {
            over = true;
            foreach (var request in pending.Values)
                left.Add(request.Value);
            pending.Clear();
        }
        foreach (TaskCompletionSource<Reply> answer in left)
            answer.TrySetResult(new Reply { Status = -1 });
        ready.TrySetResult(null);
        ended.TrySetResult(exitCode);
    }

    string ReadLine()
    {
        try
        {
            return process.StandardOutput.ReadLine();
        }
        catch (IOException)
        {
            return null;
        }
    }
}

