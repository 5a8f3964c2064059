// Starting courier.exe from a game written in C#: .NET, or Unity's scripting runtime.
// Build: csc CourierClient.cs (or mcs). Run it without arguments for its usage.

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

public static class Courier
{
    // The 12-character secret courier.exe checks scores with (COURIER_SCORE_CHECK_SECRET, set when
    // it is built or by courier-configure): dev-secret12 is the development build's. A game ships
    // the one of its release courier.exe.
    public static string Secret = "dev-secret12";

    // courier.exe (courier outside Windows) beside the game's executable. A Unity game sets it at
    // start-up from Path.GetDirectoryName(Application.dataPath), the folder of the player's
    // executable.
    public static string CourierPath = Path.Combine(AppDomain.CurrentDomain.BaseDirectory,
        Environment.OSVersion.Platform == PlatformID.Win32NT ? "courier.exe" : "courier");

    // The MD5 digest of the score text followed by the secret, as 32 lower-case hex digits.
    public static string CheckValue(string scoreText)
    {
        using (MD5 md5 = MD5.Create())
        {
            byte[] digest = md5.ComputeHash(Encoding.ASCII.GetBytes(scoreText + Secret));
            return BitConverter.ToString(digest).Replace("-", "").ToLowerInvariant();
        }
    }

    static Process Start(string arguments)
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
            return null; // courier.exe is missing or could not start
        }
    }

    // Starts courier with ARGUMENTS and waits for it to end. Returns its exit status, or -1 if it
    // could not be started.
    static int Run(string arguments)
    {
        using (Process courier = Start(arguments))
        {
            if (courier == null)
                return -1;
            courier.WaitForExit();
            return courier.ExitCode;
        }
    }

    // Unlocks the achievement NAME without waiting; false if courier could not be started. Runs
    // that are not waited for may reach the platform in another order than they were started in:
    // when order matters, wait for each run, or send the operations in one batch.
    public static bool UnlockAchievement(string name)
    {
        using (Process courier = Start("-achv " + name))
        {
            return courier != null;
        }
    }

    // Sets the float statistic NAME to VALUE without waiting (as UnlockAchievement: mind the
    // order); false if courier could not be started. "R" in the invariant culture writes the
    // number as courier reads it.
    public static bool SetFloatStat(string name, float value)
    {
        string text = value.ToString("R", CultureInfo.InvariantCulture);
        using (Process courier = Start("-statf " + name + " " + text))
        {
            return courier != null;
        }
    }

    // Submits SCORE and waits until the player has closed courier's notice. Returns courier's
    // exit status, or -1 if it could not be started. SCORE is an int (Int32): every value it
    // holds is one courier takes (so are the values of -stats and -indicate, written from an int
    // in the invariant culture).
    public static int SubmitScore(int score, string leaderboard)
    {
        // The invariant culture writes a negative score with an ASCII '-', whatever the player's.
        string text = score.ToString(CultureInfo.InvariantCulture);
        return Run("-score " + text + " " + leaderboard + " " + CheckValue(text));
    }

    // PATH as the path element of -read and -batch: between double quotes, so that it may hold
    // spaces. Outside Windows the runtime splits the arguments into elements (dropping quotes that
    // are not escaped) and courier joins them with single spaces, so the quotes are escaped there.
    static string PathElement(string path)
    {
        if (Environment.OSVersion.Platform == PlatformID.Win32NT)
            return "\"" + path + "\"";
        return "\"\\\"" + path + "\\\"\"";
    }

    // LEADERBOARD as -entries and -upload take it: a name that holds a space between double
    // quotes, passed as PathElement passes a path; any other name as it is.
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

    // Asks courier for the player's achievements and statistics NAMES and waits for the answer.
    // Returns courier's exit status, or -1 if it could not be started; on status 0 VALUES maps
    // each name to a bool (an achievement unlocked or not), an int or a float (a statistic's
    // value), or null (a name the platform does not know).
    public static int ReadBack(string[] names, out Dictionary<string, object> values)
    {
        values = new Dictionary<string, object>();
        string answer = Path.GetTempFileName();
        try
        {
            string arguments = "-read " + PathElement(answer);
            foreach (string name in names)
                arguments += " " + name;
            int status = Run(arguments);
            if (status != 0)
                return status;
            values = ReadValues(File.ReadAllText(answer).Split('\n'));
            return status;
        }
        finally
        {
            File.Delete(answer);
        }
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
    // one run of courier, in order, which stores statistics once at the end, and waits for it.
    // Returns courier's exit status, or -1 if it could not be started.
    public static int SendBatch(string[] operations)
    {
        string batch = Path.GetTempFileName();
        try
        {
            File.WriteAllText(batch, string.Join("\n", operations) + "\n");
            return Run("-batch " + PathElement(batch));
        }
        finally
        {
            File.Delete(batch);
        }
    }

    // Takes the achievement NAME back from the player and waits for courier; meant for testing
    // (a released game rarely takes an achievement back). Returns courier's exit status (13: no
    // achievement of that name), or -1 if it could not be started.
    public static int ClearAchievement(string name)
    {
        return Run("-clearachv " + name);
    }

    // Opens the platform's overlay at PAGE, one of the pages it names, spelt so: "Friends",
    // "Community", "Players", "Settings", "OfficialGameGroup", "Stats" or "Achievements". Waits
    // for courier, which ends as soon as the platform was asked. Returns courier's exit status
    // (26: a page the platform does not name), or -1 if it could not be started.
    public static int OpenOverlay(string page)
    {
        return Run("-overlay " + page);
    }

    // Starts courier with VERB, the path element of its answer file and ARGUMENTS, and waits for
    // it. Returns its exit status, or -1 if it could not be started; on status 0 (or 28) LINES
    // holds the lines of its answer.
    static int RunForAnswer(string verb, string arguments, out string[] lines)
    {
        lines = new string[0];
        string answer = Path.GetTempFileName();
        try
        {
            // No space after the path when there is nothing after it: courier would read an empty
            // element there.
            int status = Run(verb + " " + PathElement(answer) +
                (arguments.Length > 0 ? " " + arguments : ""));
            // 28 (-icons: an icon file not written) comes with the whole answer too.
            if (status == 0 || status == 28)
                lines = File.ReadAllText(answer, Encoding.UTF8).Split('\n');
            return status;
        }
        finally
        {
            File.Delete(answer);
        }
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
    // writes none); on status 0 BOARD holds the board, its entries in the
    // platform's order (an empty board is status 0 with no entries).
    public static int DownloadEntries(string leaderboard, string kind, int first, int last,
        string how, out Board board)
    {
        board = null;
        string range = kind == "friends" ? kind : kind + " " +
            first.ToString(CultureInfo.InvariantCulture) + " " +
            last.ToString(CultureInfo.InvariantCulture);
        string[] lines;
        int status = RunForAnswer("-entries", BoardElement(leaderboard) + " " + how + " " + range,
            out lines);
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
        return status == 0 && board == null ? -1 : status;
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
    public static int UploadScore(int score, string leaderboard, bool force, int[] details,
        string how, out UploadResult result)
    {
        result = null;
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
        string[] lines;
        int status = RunForAnswer("-upload", scoreText + " " + BoardElement(leaderboard) + rest +
            " " + check + detailText, out lines);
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
        return status == 0 && result == null ? -1 : status;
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
    public static int ListAchievements(string[] names, out List<Achievement> achievements)
    {
        achievements = new List<Achievement>();
        string[] lines;
        int status = RunForAnswer("-achievements", string.Join(" ", names), out lines);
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
        return status == 0 && achievements.Count == 0 && names.Length > 0 ? -1 : status;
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
    public static int SaveIcons(string folder, string[] names, out List<Icon> icons)
    {
        icons = new List<Icon>();
        string[] lines;
        string arguments = PathElement(folder) + (names.Length > 0 ? " " : "") +
            string.Join(" ", names);
        int status = RunForAnswer("-icons", arguments, out lines);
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
        return status == 0 && icons.Count == 0 && names.Length > 0 ? -1 : status;
    }

    // The name of each exit status of courier (docs/calling-courier.md), for the game's log or
    // to choose its own message; -1 is SubmitScore's "could not be started".
    static readonly string[] Endings =
    {
        "done", "no-interface", "too-few-arguments", "no-platform-library", "not-initialised",
        "check-refused", "no-such-leaderboard", "no-leaderboard-handle", "upload-refused",
        "find-timed-out", "upload-timed-out", "find-failed", "upload-failed", "operation-refused",
        "store-refused", "not-a-finite-number", "stats-not-received", "answer-not-written",
        "batch-unreadable", "batch-line-refused", "stored-values-rejected", "store-failed",
        "store-not-confirmed", "argument-refused", "download-timed-out", "download-failed",
        "overlay-page-unknown", "icon-folder-unusable", "icon-not-written", "out-of-memory",
        "not-a-request",
    };

    public static string EndingName(int status)
    {
        // 127: the system's loader could not start courier (Linux: a library it needs is missing).
        if (status == -1 || status == 127)
            return "not-started";
        return status >= 0 && status < Endings.Length ? Endings[status] : "unknown";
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

    // Starts courier -session (Courier.CourierPath). If it could not be started, Ready is null,
    // Ended -1 and every request -1.
    public static CourierSession Start()
    {
        var info = new ProcessStartInfo(Courier.CourierPath, "-session")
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

// The example's own command line, for trying the classes above and for the tests:
//   CourierClient.exe [COURIER_PATH] achv NAME
//   CourierClient.exe [COURIER_PATH] statf NAME VALUE
//   CourierClient.exe [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
//   CourierClient.exe [COURIER_PATH] read [NAME...]            the same, then NAME VALUE lines
//   CourierClient.exe [COURIER_PATH] batch [OPERATION...]      prints the status and its ending
//   CourierClient.exe [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]
//   CourierClient.exe [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force [DETAIL...]
//   CourierClient.exe [COURIER_PATH] clearachv NAME            prints the status and its ending
//   CourierClient.exe [COURIER_PATH] overlay PAGE              prints the status and its ending
//   CourierClient.exe [COURIER_PATH] achievements [NAME...]
//   CourierClient.exe [COURIER_PATH] icons FOLDER [NAME...]
//   CourierClient.exe [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE
//   CourierClient.exe [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE
//   CourierClient.exe daily                                    prints today's board's name
//   CourierClient.exe check SCORE_TEXT                         prints the check value
// SCORE must be text that an int holds (SubmitScore takes an int, so it cannot be given any
// other value): other text prints "refused: " and why, and ends with status 2. read prints each
// value as true or false (an achievement), a number, or unknown; batch takes each operation as
// one argument ("-stats NumGames 12"). entries prints the status and its ending, then, on
// status 0, the board line, one line per entry (its details joined by commas, or -, and its name
// as the hex digits of its UTF-8 bytes, or unknown), the player's rank (or none) and the table;
// upload prints the status and its ending, then the platform's answer; achievements prints the
// status and its ending, then one line per name: unknown, or its state, unlock time, hidden or
// visible, the share with two decimals (or unknown), and the title and the description as the hex
// digits of their UTF-8 bytes (- when empty); icons prints the status and its ending, then one line
// per name: its icon file's path, or none, pending, unwritten or unknown. session runs one
// session as a game's loop would (a frame each 10 ms, no wait): unlocks ACHIEVEMENT, sets
// STATISTIC to VALUE, stores, reads both back, shows the leaderboards and ends, printing "ready"
// (or "not ready"), each request and its status and ending, the events that came before its
// reply, the values read (as read prints them) and last "ended" and courier's exit status and its
// ending; session-closed unlocks and sets, then
// closes courier's input without "end" and waits for courier to end. FIRST, LAST, DETAIL and
// VALUE are read as SCORE is. COURIER_PATH defaults to courier.exe
// (courier outside Windows) beside the running executable. The environment variable
// COURIER_SCORE_CHECK_SECRET replaces the development secret, so that the tests can match a
// courier built with another one, and COURIER_EXAMPLE_FRAMES has a session print the count of
// its frames on standard error; a game has its secret built in and reads no environment.
static class CourierClientExample
{
    static readonly string[] Verbs =
    {
        "achv", "statf", "score", "read", "batch", "entries", "upload", "clearachv", "overlay",
        "achievements", "icons", "session", "session-closed", "daily", "check",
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
        CourierSession session = CourierSession.Start();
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

    static int Main(string[] args)
    {
        int first = 0;
        if (args.Length > 0 && Array.IndexOf(Verbs, args[0]) < 0)
        {
            Courier.CourierPath = args[0];
            first = 1;
        }
        Courier.Secret =
            Environment.GetEnvironmentVariable("COURIER_SCORE_CHECK_SECRET") ?? Courier.Secret;
        string verb = args.Length > first ? args[first] : "";
        string[] rest = new string[Math.Max(args.Length - first - 1, 0)];
        Array.Copy(args, args.Length - rest.Length, rest, 0, rest.Length);
        int count = rest.Length;
        if (verb == "achv" && count == 1)
            return Courier.UnlockAchievement(rest[0]) ? 0 : 1;
        if (verb == "statf" && count == 2)
        {
            float value = float.Parse(rest[1], CultureInfo.InvariantCulture);
            return Courier.SetFloatStat(rest[0], value) ? 0 : 1;
        }
        int[] numbers;
        if (verb == "score" && count == 2)
        {
            if (!Integers(new[] { rest[0] }, out numbers))
                return 2;
            int status = Courier.SubmitScore(numbers[0], rest[1]);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            return status == 0 ? 0 : 1;
        }
        if (verb == "entries" && (count == 3 || count == 5))
        {
            string[] range = count == 5 ? new[] { rest[3], rest[4] } : new[] { "0", "0" };
            if (!Integers(range, out numbers))
                return 2;
            Courier.Board board;
            int status = Courier.DownloadEntries(rest[0], rest[2], numbers[0], numbers[1], rest[1],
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
                status = Courier.UploadScore(numbers[0], rest[1], rest[3] == "force", details,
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
            int status = verb == "clearachv" ? Courier.ClearAchievement(rest[0])
                : Courier.OpenOverlay(rest[0]);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            return status == 0 ? 0 : 1;
        }
        if (verb == "achievements")
        {
            List<Courier.Achievement> achievements;
            int status = Courier.ListAchievements(rest, out achievements);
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
            int status = Courier.SaveIcons(rest[0], names, out icons);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            foreach (Courier.Icon icon in icons)
                Console.WriteLine(icon.Name + " " + (icon.Path ?? icon.Outcome));
            return status == 0 ? 0 : 1;
        }
        if ((verb == "session" || verb == "session-closed") && count == 3)
            return RunSession(verb == "session", rest[0], rest[1], rest[2]);
        if (verb == "daily" && count == 0)
        {
            Console.WriteLine(Courier.DailyBoard());
            return 0;
        }
        if (verb == "read")
        {
            Dictionary<string, object> values;
            int status = Courier.ReadBack(rest, out values);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            foreach (string name in rest.Length > 0 ? rest : new List<string>(values.Keys).ToArray())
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
            int status = Courier.SendBatch(rest);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            return status == 0 ? 0 : 1;
        }
        if (verb == "check" && count == 1)
        {
            Console.WriteLine(Courier.CheckValue(rest[0]));
            return 0;
        }
        Console.Error.WriteLine(
            "usage: CourierClient.exe [COURIER_PATH] achv NAME\n" +
            "       CourierClient.exe [COURIER_PATH] statf NAME VALUE\n" +
            "       CourierClient.exe [COURIER_PATH] score SCORE LEADERBOARD\n" +
            "       CourierClient.exe [COURIER_PATH] read [NAME...]\n" +
            "       CourierClient.exe [COURIER_PATH] batch [OPERATION...]\n" +
            "       CourierClient.exe [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]\n" +
            "       CourierClient.exe [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force " +
            "[DETAIL...]\n" +
            "       CourierClient.exe [COURIER_PATH] clearachv NAME\n" +
            "       CourierClient.exe [COURIER_PATH] overlay PAGE\n" +
            "       CourierClient.exe [COURIER_PATH] achievements [NAME...]\n" +
            "       CourierClient.exe [COURIER_PATH] icons FOLDER [NAME...]\n" +
            "       CourierClient.exe [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE\n" +
            "       CourierClient.exe [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE\n" +
            "       CourierClient.exe daily\n" +
            "       CourierClient.exe check SCORE_TEXT");
        return 2;
    }
}
